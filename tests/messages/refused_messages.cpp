// Compiled as it is during the build, to show that the right payloads and
// parameters pass; compiled once more per refusal with that refusal's macro
// defined, which must stop the compiler at the static assertion naming it.
#include "common/messages.h"
#include "framework/message_map.h"
#include "framework/post.h"
#include "model/link_messages.h"

#include <memory>

namespace {

class Receiver {
public:
    Receiver()
    {
        m_messages.On<msg::ShowCurrent>(&Receiver::OnLinks);
#ifdef REFUSE_HANDLER_OF_ANOTHER_PAYLOAD
        m_messages.On<msg::ShowCurrent>(&Receiver::OnText);
#endif
    }

private:
    void OnLinks(std::unique_ptr<CLinkArray>)
    {
    }
    void OnText(std::unique_ptr<StringPayload>)
    {
    }

    MessageMap<Receiver> m_messages;
};

}  // namespace

void SendAndPost(CWinThread& worker, HWND window)
{
    const Receiver receiver;
    Post<msg::PageLinks>(worker, std::make_unique<CLinkArray>());
    Send<msg::UpgradeStatus>(window, std::make_unique<StringPayload>("step"), true);
    Send<msg::Close>(window);
#ifdef REFUSE_ANOTHER_PAYLOAD
    Post<msg::PageLinks>(worker, std::make_unique<StringPayload>("not links"));
#endif
#ifdef REFUSE_MISSING_PARAMETER
    Send<msg::UpgradeStatus>(window, std::make_unique<StringPayload>("step"));
#endif
#ifdef REFUSE_SEND_OF_POSTED
    Send<msg::ShowCurrent>(window, std::make_unique<CLinkArray>());
#endif
#ifdef REFUSE_POST_OF_SENT
    Post<msg::Close>(window);
#endif
}
