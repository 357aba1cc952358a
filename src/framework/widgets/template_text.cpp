#include "framework/widgets/template_text.h"

#include <QCoreApplication>

QString TemplateText(const std::string& english)
{
    return english.empty() ? QString() : QCoreApplication::translate("DialogTemplate", english.c_str());
}
