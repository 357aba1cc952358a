#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>

class QEvent;

// A static control of a dialog, taken over after the dialog layer made it:
// the label keeps its place, text and look, and the derived class sees its
// events first. The dialog owns the label; the control may outlive it.
class CStatic : public QObject {
public:
    CStatic() = default;
    CStatic(const CStatic&) = delete;
    CStatic& operator=(const CStatic&) = delete;

    // Takes the label over; PreSubclassWindow runs first, as the label's
    // new owner's own set-up.
    void SubclassWindow(QLabel& label);

    QLabel* GetLabel() const { return m_label; }

protected:
    virtual void PreSubclassWindow() {}
    // An event of the label before the label sees it; true consumes it.
    virtual bool OnLabelEvent(QEvent& event);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QLabel> m_label;
    // The label as the filter meets it: while the label is being destroyed it
    // is no longer a QLabel, so it is recognised without a downcast.
    const QObject* m_watched = nullptr;
};
