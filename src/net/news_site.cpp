#include "net/news_site.h"

#include "builtin_settings.h"

#include <QString>
#include <QUrl>

std::string SiteBaseUrl()
{
    return builtin::kSiteBaseUrl;
}

std::string FrontPageUrl()
{
    // The build refuses a root address that does not end with "/".
    std::string url = SiteBaseUrl();
    url.pop_back();
    return url;
}

std::string HostOf(const std::string& url)
{
    return QUrl(QString::fromStdString(url)).host().toStdString();
}
