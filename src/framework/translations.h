#pragma once

#include <QLocale>
#include <QTranslator>

// The program's own texts and Qt's in the language the environment asks
// for, installed into the running application for as long as this lives.
// The C and POSIX locales ask for none, whatever LANGUAGE says, as gettext
// reads them; they, and a language without a translation, get the English
// texts, whose plural forms come from a file of their own.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale::system());
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_qtLoaded = false;
};

#include <initializer_list>
#include <string>
#include <string_view>

// A looked-up text with %1, %2, ... replaced by the values in one pass (a
// value holding "%2" stays as it is), as UTF-8 for the layers that keep
// their texts in std::string.
std::string Filled(const QString& text, std::initializer_list<std::string_view> values = {});
