#pragma once

#include "framework/widgets/dialog.h"
#include "ui/link_static.h"

#include <string>

// The program's name and version, a link to its maker and a button that
// opens the donation page.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(bool saveAndValidate) override;
    bool OnInitDialog() override;

private:
    void OnDonate();

    std::string m_strDonateURL;
    CLinkStatic m_link;
};
