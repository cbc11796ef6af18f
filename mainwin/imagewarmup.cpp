#include "mainwin/imagewarmup.h"

#include <QImageReader>

#include <system_error>

TImageFormatsWarmUp::TImageFormatsWarmUp()
{
    try {
        // Asking which formats can be read loads each plugin to ask it.
        FThread = std::thread([] { (void)QImageReader::supportedImageFormats(); });
    } catch (const std::system_error &) {
        // No thread to be had: the first picture loads them, as it would anyway.
    }
}

TImageFormatsWarmUp::~TImageFormatsWarmUp()
{
    if (FThread.joinable())
        FThread.join();
}
