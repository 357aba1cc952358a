#pragma once

#include <QLabel>
#include <QString>

class QEvent;
class QResizeEvent;

// A one-line label that shows as much of its text as fits its width, cut
// at the end with "…" when the text is longer, and gives the whole text as
// its tooltip and its name for screen readers. It asks for no width of its
// own, so a long text never widens its window.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return m_fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Elide();

    QString m_fullText;
};
