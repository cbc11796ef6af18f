#pragma once
// Which names may be read as documents: regular files, and links to them. A named pipe, a device
// or a socket is refused wherever a file is opened: opening a pipe for reading waits until some
// writer comes, and a device such as /dev/zero never ends, so either would hold the
// user-interface thread for good.
//
// Two lines of defence. FileNodeOf is the test every open command makes first: it asks the file
// system about the entry (stat) and never opens it. OpenRegularFile is the readers' own open: it
// cannot wait on a pipe (O_NONBLOCK) and checks what it opened (fstat), so a name replaced after
// the test is still refused. Both are free of windows and safe on any thread.
#include <QString>

class QFile;

// What a name stands for, links followed.
enum class TFileNode {
    Missing, // nothing by that name, a dangling link, or a folder on the way that cannot be read
    Regular, // a regular file, or a link to one
    Folder,
    Pipe,    // a named pipe (FIFO)
    Device,  // a character or block device
    Socket,
};

// Asks the file system (stat) about the name; never opens it.
TFileNode FileNodeOf(const QString &fileName);
// What an open descriptor reads from (fstat); Missing when it cannot be asked.
TFileNode FileNodeOfHandle(int fd);

// A pipe, a device or a socket: a name no document is read from.
inline bool IsSpecialNode(TFileNode node)
{
    return node == TFileNode::Pipe || node == TFileNode::Device || node == TFileNode::Socket;
}
inline bool IsSpecialFile(const QString &fileName) { return IsSpecialNode(FileNodeOf(fileName)); }

// The refusal shown to the user: the name, what it is, and that it is not opened.
QString NotRegularFileText(const QString &fileName, TFileNode node);

// Opens the file's name for reading, without ever waiting on it, and only when what it opened is
// a regular file. On failure `file` stays closed and `error` holds the message for the user
// ("Unable to open NAME: why", or the refusal of a pipe, device or socket).
bool OpenRegularFile(QFile &file, QString &error);
