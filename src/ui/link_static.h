#pragma once

#include "framework/widgets/static_control.h"

#include <QColor>

#include <string>

// A static text of a dialog as a hyperlink: underlined in the palette's
// link colour, its address in a tooltip, opened by the desktop on a click or
// on Enter or Space while it has the focus. A picture keeps its own look but
// opens its address all the same.
class CLinkStatic : public CStatic {
public:
    CLinkStatic();

    // The address a click opens, and the tooltip's text.
    void SetURL(const std::string& url);

protected:
    void PreSubclassWindow() override;
    bool OnLabelEvent(QEvent& event) override;

private:
    bool IsPicture() const;
    void ApplyLinkLook();
    void OnClicked();

    QColor m_crLink;
    std::string m_strURL;
};
