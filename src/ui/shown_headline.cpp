/*
 * Converts the model's UTF-8 headline text to QString, once for display, once for speech.
 */
#include "ui/shown_headline.h"

#include "model/headline_text.h"

QString ShownHeadline(std::string_view stored)
{
    return QString::fromStdString(DisplayedHeadline(stored));
}

QString SpokenHeadline(std::string_view stored)
{
    return QString::fromStdString(ReadableHeadline(stored));
}
