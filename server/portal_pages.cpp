/*
 * Builds the pages of the land's web portal from files in the ":/site/" resource. page maps a
 * request path to the home page, the newspaper, static sections, poll pages, the stylesheet,
 * pictures or a not-found page. Each HTML page goes through layout, which fills the placeholders
 * of layout.html. Content comes from the LocalServer's news, Grand Prix, mail, match results and
 * polls. Members' text is HTML-escaped, and cp1250 bytes are decoded before escaping.
 */
#include "portal_pages.h"

#include "local_server.h"
#include "common/date_formats.h"
#include "protocol/cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

// The site's files live in a static library: their resource must be registered by hand.
static void registerSiteFiles()
{
    Q_INIT_RESOURCE(site);
}

namespace zorvan::server {

PortalPages::PortalPages(LocalServer& server) : m_server(server)
{
    // Registering here means every page method finds the site files once a PortalPages exists.
    registerSiteFiles();
}

namespace {

QString resourceText(const QString& name)
{
    // A file that cannot be opened gives a null string, so the page part built from it is empty.
    QFile f(QStringLiteral(":/site/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// "1 bod", "2 body" to "4 body", "0 bodov" and from 5 on "bodov".
QString pointsText(int points)
{
    // Negative numbers also fall to " bodov".
    const char* word = points == 1 ? " bod" : points >= 2 && points <= 4 ? " body" : " bodov";
    return QString::number(points) + QString::fromLatin1(word);
}

// Plain escaping for QString texts; the QByteArray overload first decodes cp1250.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

QString esc(const QByteArray& cp1250)
{
    return fromCp1250(cp1250).toHtmlEscaped();
}

// The sender field of a mail header ends at character 1 when the nick is shorter than the field.
QString mailTime(const QByteArray& time)
{
    return fromCp1250(time).trimmed();
}

// Body lines as paragraphs; format lines (starting with "~") are not text.
QString paragraphs(const QList<QByteArray>& body)
{
    // Lines are decoded and trimmed, empty ones are skipped, and each remaining line is escaped
    // into its own paragraph.
    QString out;
    for (const QByteArray& line : body) {
        if (line.startsWith('~'))
            continue;
        const QString text = fromCp1250(line).trimmed();
        if (!text.isEmpty())
            out += QStringLiteral("<p>") + esc(text) + QStringLiteral("</p>\n");
    }
    return out;
}

// One static page: request path, resource file, page title, and the section name passed to layout.
struct Section
{
    const char* path;
    const char* file;
    const char* title;
    const char* css;
};

// A path ending in "/" also matches without the slash, as checked in page().
const Section kSections[] = {
    {"/kominar/", "kominar.html", "Dozozur", "kominar"},
    {"/caroskola/", "caroskola.html", "Deraviraz", "caroskola"},
    {"/rubyskola/", "rubyskola.html", "RoreZizaz", "rubyskola"},
    {"/tabory.php", "tabory.html", "Letné tábory", "tabory"},
    {"/mapa.htm", "mapa.html", "Príručka", "mapa"},
};

} // namespace

// Only the title is escaped here. Section and content go in as they are, so content must already
// be finished HTML. Each placeholder is replaced at every place it occurs.
QString PortalPages::layout(const QString& title, const QString& section, const QString& content) const
{
    QString page = resourceText(QStringLiteral("layout.html"));
    page.replace(QStringLiteral("{{title}}"), esc(title));
    page.replace(QStringLiteral("{{section}}"), section);
    page.replace(QStringLiteral("{{content}}"), content);
    return page;
}

QString PortalPages::home() const
{
    QString news;
    // The five newest news items become cards, and a fallback card is used when there are none.
    for (const LandNews::Item& item : m_server.news().newest(5))
        news += QStringLiteral("<div class=\"karta\"><h3>%1</h3><div class=\"datum\">%2</div><p>%3</p></div>\n")
                    .arg(esc(item.title), item.made.toString(QLatin1String(kDateFormat)), esc(item.body));
    if (news.isEmpty())
        news = QStringLiteral("<div class=\"karta\"><p>Zatiaľ žiadne novinky.</p></div>");

    QString side;
    const GrandPrixContest& gp = m_server.grandPrix();
    const QDateTime now = QDateTime::currentDateTime();
    // The card appears only while the contest is open. It shows the end time (HH:mm) while the
    // contest runs and the start time before that.
    if (gp.isOpen(now))
        side += QStringLiteral("<div class=\"karta\"><h3>Grand Prix</h3><p>%1 %2. Prihlás sa v menu "
                               "<b>Grand Prix</b>.</p></div>\n")
                    .arg(gp.isRunning(now) ? QStringLiteral("Práve prebieha, potrvá do")
                                           : QStringLiteral("Začína sa"),
                         (gp.isRunning(now) ? gp.end() : gp.start()).toString(QStringLiteral("HH:mm")));
    // The three newest 'F' messages link to "/zeveen/#clanokN", the anchor id the newspaper gives
    // each article.
    const QList<MailBox::PublicMessage> forum = m_server.mail().newest('F', 3);
    if (!forum.isEmpty()) {
        side += QStringLiteral("<div class=\"karta\"><h3>Práve v ZeVeeN</h3><ul>");
        for (const MailBox::PublicMessage& m : forum)
            side += QStringLiteral("<li><a href=\"/zeveen/#clanok%1\">%2</a> – %3</li>")
                        .arg(m.id)
                        .arg(esc(m.subject), esc(m.nick));
        side += QStringLiteral("</ul></div>\n");
    }
    // The guide card is always appended.
    side += QStringLiteral(
        "<div class=\"karta\"><h3>Prvýkrát v Zorvane?</h3><p>Prečítaj si <a href=\"/mapa.htm\">príručku</a>: "
        "ako sa zaregistrovať, četovať, písať poštu a hrať v Matboji.</p></div>\n");

    const QString content =
        QStringLiteral("<h1>Vitaj v Zorvane</h1>\n"
                       "<div class=\"obrazok\"><img src=\"/obrazky/zem.png\" alt=\"Krajina Zorvan\" width=\"640\"></div>\n"
                       "<div class=\"stlpce\"><div class=\"hlavny\"><h2>Novinky</h2>\n%1</div>\n"
                       "<div class=\"bocny\"><h2>V krajine</h2>\n%2</div></div>\n")
            .arg(news, side);
    return layout(QStringLiteral("Vitaj"), QStringLiteral("domov"), content);
}

QString PortalPages::newspaper() const
{
    const QDateTime now = QDateTime::currentDateTime();
    QString articles;
    // Six newest 'F' messages, each with a "clanokN" anchor for the home page's links.
    for (const MailBox::PublicMessage& m : m_server.mail().newest('F', 6)) {
        articles += QStringLiteral("<div class=\"karta clanok\" id=\"clanok%1\"><h3>%2</h3>"
                                   "<div class=\"datum\">Napísal(a) %3, %4</div>\n%5</div>\n")
                        .arg(m.id)
                        .arg(esc(m.subject), esc(m.nick), esc(mailTime(m.time)), paragraphs(m.body));
    }
    if (articles.isEmpty())
        articles = QStringLiteral("<div class=\"karta\"><p>Vo Fóre zatiaľ nikto nepísal. Buď prvý!</p></div>");

    QString results;
    // The winner's nick is firstNick when winner equals first, otherwise secondNick. An end value
    // the switch does not list leaves the outcome cell empty.
    for (const ResultsStore::MatchResult& r : m_server.results().recentMatches(10)) {
        const QString a = esc(r.firstNick);
        const QString b = esc(r.secondNick);
        QString outcome;
        switch (r.end) {
        case ResultsStore::End::Win:
            outcome = QStringLiteral("víťaz: <span class=\"vitaz\">%1</span>").arg(r.winner == r.first ? a : b);
            break;
        case ResultsStore::End::Draw:
            outcome = QStringLiteral("remíza");
            break;
        case ResultsStore::End::Complaint:
            outcome = QStringLiteral("ukončený sťažnosťou");
            break;
        }
        results += QStringLiteral("<tr><td>%1</td><td>%2 – %3</td><td>%4</td></tr>\n")
                       .arg(esc(ResultsStore::gameName(r.kind)), a, b, outcome);
    }
    if (results.isEmpty())
        results = QStringLiteral("<tr><td>Zatiaľ sa nehral žiadny zápas.</td></tr>");

    QString news;
    // The three newest news items as short lines.
    for (const LandNews::Item& item : m_server.news().newest(3))
        news += QStringLiteral("<p><b>%1</b> – %2</p>\n").arg(esc(item.title), esc(item.body));

    const QString content =
        QStringLiteral("<div class=\"noviny\"><h1>ZeVeeN noviny</h1>\n"
                       "<div class=\"vydanie\">Vydanie zo dňa %1 – najnovšie z Fóra a z Matboja</div></div>\n"
                       "<div class=\"stlpce\"><div class=\"hlavny\"><h2>Z Fóra</h2>\n%2</div>\n"
                       "<div class=\"bocny\"><h2>Výsledky zápasov</h2><div class=\"karta\">"
                       "<table class=\"vysledky\">%3</table></div>\n"
                       "<h2>Krátke správy</h2><div class=\"karta\">%4</div></div></div>\n")
            .arg(now.toString(QLatin1String(kDateFormat)), articles, results, news);
    return layout(QStringLiteral("ZeVeeN noviny"), QStringLiteral("zeveen"), content);
}

bool PortalPages::pollPage(const QString& path, QString& out) const
{
    // "/ankety" or "/ankety/" gives the list, "/ankety/7/" gives poll 7, and "/ankety/7/2" gives
    // its option 2. An empty second group counts as the poll page.
    static const QRegularExpression pattern(QStringLiteral("^/ankety(?:/(\\d+)(?:/(\\d*))?)?/?$"));
    const QRegularExpressionMatch m = pattern.match(path);
    if (!m.hasMatch())
        return false;
    PollBox& polls = m_server.polls();
    // Bars as wide as the option's share of the leader's points.
    auto standings = [](const PollBox::Poll& p, int highlight) {
        // top starts at 1, so no division by zero when nobody has points. Points 9, 9, 6 give
        // widths 100, 100 and 66 (6*100/9 in integers).
        int top = 1;
        for (const PollBox::Option& o : p.options)
            top = std::max(top, o.points);
        QString rows;
        for (const PollBox::Option& o : p.options)
            rows += QStringLiteral("<tr%1><td><a href=\"/%2\">%3</a></td><td style=\"width:55%\">"
                                   "<div style=\"background:#e8a33d;height:14px;border-radius:3px;width:%4%\"></div>"
                                   "</td><td>%5 b.</td></tr>\n")
                        .arg(o.number == highlight ? QStringLiteral(" class=\"vitaz\"") : QString(),
                             PollBox::optionAddress(p.id, o.number), esc(o.name))
                        .arg(o.points * 100 / top)
                        .arg(o.points);
        return QStringLiteral("<table class=\"vysledky\" style=\"width:100%\">%1</table>"
                              "<p class=\"datum\">Hlasovalo %2. Prvá voľba má 5 bodov, piata 1 bod.</p>")
            .arg(rows)
            .arg(p.voters);
    };
    // No id was captured, so this is the list of running polls.
    if (m.captured(1).isEmpty()) {
        QString cards;
        for (const PollBox::Poll& p : polls.polls())
            cards += QStringLiteral("<div class=\"karta\"><h3><a href=\"/%1\">%2</a></h3><p>%3</p></div>\n")
                         .arg(p.address, esc(p.title), esc(p.about));
        if (cards.isEmpty())
            cards = QStringLiteral("<div class=\"karta\"><p>Práve nebeží žiadna anketa.</p></div>");
        out = layout(QStringLiteral("Ankety"), QStringLiteral("ankety"),
                     QStringLiteral("<h1>Ankety</h1>\n<p>Hlasuje sa v Hlasovacom paneli (ART Klub).</p>\n") + cards);
        return true;
    }
    // poll() does not check whether the poll is running, so a stopped poll's page is still served.
    const std::optional<PollBox::Poll> poll = polls.poll(m.captured(1).toLongLong());
    // Returning false lets page() try the rules after this one, ending in the 404 page.
    if (!poll)
        return false;
    // The empty capture of "/ankety/7/" parses to 0, which means the poll page.
    const int number = m.captured(2).toInt();
    if (number > 0) {
        const auto it = std::find_if(poll->options.begin(), poll->options.end(),
                                     [number](const PollBox::Option& o) { return o.number == number; });
        // An option number the poll lacks also ends in the 404 page.
        if (it == poll->options.end())
            return false;
        // The option page: its description, its points and first choices, and the poll's standings
        // with this option highlighted.
        out = layout(it->name, QStringLiteral("ankety"),
                     QStringLiteral("<h1>%1</h1>\n<div class=\"stlpce\"><div class=\"hlavny\"><div class=\"karta\">"
                                    "<p>%2</p><p>%3, %4× prvá voľba.</p></div></div>\n"
                                    "<div class=\"bocny\"><h2><a href=\"/%5\">%6</a></h2><div class=\"karta\">%7</div></div></div>\n")
                         .arg(esc(it->name), esc(it->about))
                         .arg(pointsText(it->points))
                         .arg(it->firstChoices)
                         .arg(poll->address, esc(poll->title), standings(*poll, number)));
        return true;
    }
    // The poll page lists the options; passing 0 to standings highlights none, since option
    // numbers start at 1.
    QString options;
    for (const PollBox::Option& o : poll->options)
        options += QStringLiteral("<li><a href=\"/%1\"><b>%2</b></a> – %3</li>\n")
                       .arg(PollBox::optionAddress(poll->id, o.number), esc(o.name), esc(o.about));
    out = layout(poll->title, QStringLiteral("ankety"),
                 QStringLiteral("<h1>%1</h1>\n<div class=\"stlpce\"><div class=\"hlavny\"><div class=\"karta\"><p>%2</p>"
                                "<ul class=\"obsah\">%3</ul></div></div>\n"
                                "<div class=\"bocny\"><h2>Priebežné výsledky</h2><div class=\"karta\">%4</div></div></div>\n")
                     .arg(esc(poll->title), esc(poll->about), options, standings(*poll, 0)));
    return true;
}

PortalPages::Page PortalPages::page(const QString& rawPath) const
{
    // An empty path is served as "/".
    QString path = rawPath.isEmpty() ? QStringLiteral("/") : rawPath;
    // Wraps the page text as a UTF-8 HTML response, with status 200 unless another is given.
    auto html = [](const QString& text, int status = 200) {
        return Page{status, QByteArrayLiteral("text/html; charset=utf-8"), text.toUtf8()};
    };
    if (path == QLatin1String("/") || path == QLatin1String("/index.htm") || path == QLatin1String("/index.html"))
        return html(home());
    if (path == QLatin1String("/zeveen/") || path == QLatin1String("/zeveen"))
        return html(newspaper());
    for (const Section& s : kSections) {
        const QString p = QString::fromLatin1(s.path);
        // The client asks for "caroskola" as well as "caroskola/".
        if (path == p || (p.endsWith(QLatin1Char('/')) && path == p.chopped(1)))
            return html(layout(QString::fromUtf8(s.title), QString::fromLatin1(s.css),
                               resourceText(QString::fromLatin1(s.file))));
    }
    // Poll pages come after the fixed paths; the string is filled only when pollPage returns true.
    if (QString polls; pollPage(path, polls))
        return html(polls);
    if (path == QLatin1String("/styl.css"))
        return Page{200, QByteArrayLiteral("text/css; charset=utf-8"), resourceText(QStringLiteral("styl.css")).toUtf8()};
    // Names may contain only lowercase letters, digits and hyphens, so no slash or dot from the
    // request reaches the resource path. A missing picture falls through to the 404 page.
    static const QRegularExpression picture(QStringLiteral("^/obrazky/([a-z0-9-]+)\\.png$"));
    if (const auto m = picture.match(path); m.hasMatch()) {
        QFile f(QStringLiteral(":/site/obrazky/") + m.captured(1) + QStringLiteral(".png"));
        if (f.open(QIODevice::ReadOnly))
            return Page{200, QByteArrayLiteral("image/png"), f.readAll()};
    }
    // Any other path gets the not-found page inside the layout, with status 404.
    return html(layout(QStringLiteral("Stránka sa nenašla"), QStringLiteral("chyba"),
                       resourceText(QStringLiteral("nenajdene.html"))),
                404);
}

} // namespace zorvan::server
