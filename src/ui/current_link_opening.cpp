/*
 * Gives a link's url to the shell opener; a callback then reports a failure or, if the option asks
 * for it, posts the link as a one-element array.
 */
#include "ui/current_link_opening.h"

#include "common/app_options.h"
#include "common/messages.h"
#include "framework/message_box.h"
#include "framework/post.h"
#include "framework/shell_open.h"
#include "model/link_array.h"
#include "model/link_messages.h"
#include "model/open_failure.h"

#include <memory>

void OpenCurrentLink(const LinkItem& link, HWND window, const Mailbox& foreground)
{
    // The lambda copies what it needs, so it does not rely on the caller's references, and the
    // option counts as it stood at this call.
    ShellOpen(link.url,
              [window, foreground, link, archiveOnOpen = AppOptions.ArchiveImediate == 1](const OpenOutcome& outcome) {
                  if (!outcome.opened) {
                      // The window may have closed before the outcome arrives.
                      if (IsWindow(window))
                          AfxMessageBox(OpenFailureText(link.url, outcome.reason));
                      return;
                  }
                  if (archiveOnOpen) {
                      auto opened = std::make_unique<CLinkArray>();
                      opened->Add(link);
                      Post<msg::LinkOpened>(foreground, std::move(opened));
                  }
              });
}
