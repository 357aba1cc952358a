#pragma once

#include <QApplication>
#include <QFont>

// The application font, as a desktop's font setting gives it, for the
// duration of a case.
class ApplicationFont {
public:
    explicit ApplicationFont(qreal points) : m_saved(QApplication::font())
    {
        QFont font = m_saved;
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(m_saved); }
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont m_saved;
};
