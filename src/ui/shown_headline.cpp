#include "ui/shown_headline.h"

#include "model/headline_text.h"

QString ShownHeadline(const std::string& stored)
{
    return QString::fromStdString(DisplayedHeadline(stored));
}

QString SpokenHeadline(const std::string& stored)
{
    return QString::fromStdString(ReadableHeadline(stored));
}
