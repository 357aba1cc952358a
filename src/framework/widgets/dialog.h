#pragma once

#include "framework/message.h"
#include "framework/widgets/dialog_template.h"
#include "framework/window_registry.h"

#include <memory>
#include <unordered_map>

class QDialog;
class QEventLoop;
class QWidget;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// A modal dialog built from a template. DoModal creates the window and its
// controls, gives the window a handle, calls OnInitDialog and runs the modal
// loop; the close box and Escape reach OnCancel, a default button OnOK.
// Messages posted to the handle arrive in WindowProc on the main thread
// until the dialog ends; whatever is still queued then is dropped. Ending a
// dialog first ends the dialogs and message boxes running inside it.
class CDialog : public MessageReceiver {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    ~CDialog() override;  // out of line: QDialog is incomplete here
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int DoModal();

    // The handle while the dialog runs, 0 otherwise.
    HWND GetSafeHwnd() const;

    virtual void OnOK();
    virtual void OnCancel();
    // After every change of the window's size.
    virtual void OnSize();
    // After the window has been minimised.
    virtual void OnMinimize();

protected:
    // Binds members to controls (save = false) or reads values back.
    virtual void DoDataExchange(bool saveAndValidate);
    // True leaves the focus to the framework: the first tab stop gets it.
    virtual bool OnInitDialog();
    // Puts the window on the screen as its modal loop starts; a window that
    // starts minimised or hidden does it its own way.
    virtual void ShowAtStart();
    void WindowProc(Message message) override;

    void UpdateData(bool saveAndValidate);
    void EndDialog(int result);

    QDialog* Window() const { return m_window.get(); }
    QWidget* GetDlgItem(int id) const;
    template <class W>
    W* GetDlgItem(int id) const
    {
        return qobject_cast<W*>(GetDlgItem(id));
    }

private:
    void CreateWindowFromTemplate();
    void FocusFirstTabStop();

    const DialogTemplate& m_template;
    std::unique_ptr<QDialog> m_window;
    std::unordered_map<int, QWidget*> m_controls;
    std::unique_ptr<WindowEndpoint> m_endpoint;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    int m_result = IDCANCEL;
};
