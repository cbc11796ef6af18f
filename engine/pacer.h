#pragma once
// Lets an action through the first time it is asked for and then only once an interval has passed
// since the last one let through: progress shown a few times a second, however often it comes.
#include <QElapsedTimer>
#include <QtGlobal>

class TPacer
{
public:
    bool Due(qint64 intervalMs)
    {
        if (clock_.isValid() && clock_.elapsed() < intervalMs)
            return false;
        clock_.start();
        return true;
    }

private:
    QElapsedTimer clock_;
};
