/*
 * Builds the texts of a new-headline notice from a batch of links, quoting only the first link and
 * counting the rest.
 */
#include "ui/headline_notice.h"

#include "model/headline_text.h"
#include "model/utf8_cut.h"

#include <QCoreApplication>

namespace {

constexpr std::size_t kBalloonTextBytes = 64;
constexpr int kNoticeMilliseconds = 10000;

}  // namespace

HeadlineNotice MakeHeadlineNotice(const CLinkArray& newLinks)
{
    HeadlineNotice notice;
    notice.title = QCoreApplication::translate("HeadlineNotice", "New Tidewick Headline").toStdString();
    notice.milliseconds = kNoticeMilliseconds;
    if (newLinks.GetSize() == 0)
        return notice;
    const std::string first = ReadableHeadline(newLinks[0].headline);
    // Cut first and isolated second, so the cut cannot take away what the isolation adds.
    notice.balloonText = IsolatedForBidi(CutAtCharBoundary(first, kBalloonTextBytes));
    notice.serviceText = IsolatedForBidi(first);
    // Three links add "and 2 more"; a single link adds no line.
    if (const std::int32_t more = newLinks.GetSize() - 1; more > 0)
        notice.serviceText +=
            "\n" + QCoreApplication::translate("HeadlineNotice", "and %n more", nullptr, more).toStdString();
    return notice;
}
