// The resource bundle `zorres.rcc`: the toolbar glyphs ("S_" / "M_" + glyph key), pictures,
// cursors, animation strips and the bark sound, looked up by name.
//
// Like a library loaded for one use, the bundle is registered by a TResourceLib for as long as
// that object lives and released when it goes; objects may nest (each holds one registration).
// Pictures and cursors taken from it are copies and outlive it; a sound played from it needs it
// registered until the sound ends. User-interface thread only.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QString>

class TResourceLib {
public:
    // Registers the bundle when it is found; Loaded() tells whether that worked.
    TResourceLib();
    ~TResourceLib();
    TResourceLib(const TResourceLib &) = delete;
    TResourceLib &operator=(const TResourceLib &) = delete;

    bool Loaded() const { return FLoaded; }

    // True when the bundle holds a resource of that name (names are case-sensitive).
    bool Contains(const QString &name) const;
    // The picture of that name; a null image when it is missing or the bundle is not loaded.
    QImage Bitmap(const QString &name) const;
    // The cursor of that name with its hot spot; the arrow cursor when it is missing.
    QCursor Cursor(const QString &name, QPoint hotSpot = QPoint(0, 0)) const;
    // The resource path to play a sound from (":/zorres/NAME"); empty when it is missing.
    QString SoundName(const QString &name) const;

    // The resource path of a name, whether or not the bundle is loaded.
    static QString ResourcePath(const QString &name);
    // The bundle file: "zorres.rcc" beside the executable, else in ../share/zorvek32 from it;
    // empty when there is none.
    static QString BundleFile();

private:
    QString FFile;
    bool FLoaded = false;
};

// The program's own icon "MAINICON" from the bundle: for the main window, its documents and the
// application; a null icon without the bundle.
QIcon ProgramIcon();
// The same icon as a picture file for desktop entries: "zorvek32.png" in folder, written from the
// bundle when missing. Empty when neither the file exists nor it could be written.
QString ProgramIconFile(const QString &folder);
