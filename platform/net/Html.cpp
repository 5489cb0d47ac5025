#include "platform/net/Html.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <limits>
#include <utility>

namespace zorv {

namespace {

QString htmlDeXml(const xmlChar *texto)
{
    return texto ? QString::fromUtf8(reinterpret_cast<const char *>(texto)) : QString();
}

bool htmlEhElemento(const xmlNode *no) { return no && no->type == XML_ELEMENT_NODE; }

// Text of every descendant, in document order; scripts and styles are not
// shown by a browser, so they are not text here either.
void htmlJuntaTexto(const xmlNode *no, QString &saida)
{
    for (const xmlNode *f = no->children; f; f = f->next) {
        if (f->type == XML_TEXT_NODE || f->type == XML_CDATA_SECTION_NODE) {
            saida += htmlDeXml(f->content);
        } else if (htmlEhElemento(f)) {
            const QString nome = htmlDeXml(f->name).toLower();
            if (nome == QLatin1String("script") || nome == QLatin1String("style"))
                continue;
            // Cells and line breaks separate words even without blanks.
            if (nome == QLatin1String("br") || nome == QLatin1String("td") || nome == QLatin1String("th")
                || nome == QLatin1String("p") || nome == QLatin1String("div") || nome == QLatin1String("tr"))
                saida += QLatin1Char(' ');
            htmlJuntaTexto(f, saida);
        }
    }
}

xmlNode *htmlProcuraId(xmlNode *no, const QByteArray &id)
{
    for (xmlNode *n = no; n; n = n->next) {
        if (!htmlEhElemento(n))
            continue;
        xmlChar *valor = xmlGetProp(n, reinterpret_cast<const xmlChar *>("id"));
        const bool igual = valor && id == reinterpret_cast<const char *>(valor);
        xmlFree(valor);
        if (igual)
            return n;
        if (xmlNode *achado = htmlProcuraId(n->children, id))
            return achado;
    }
    return nullptr;
}

// libxml2 takes an HTML page without a declared encoding as Latin-1; pages
// are UTF-8 today, so that is assumed unless the page says otherwise.
const char *htmlCodificacao(const QByteArray &html)
{
    if (html.left(2048).toLower().contains("charset"))
        return nullptr; // the parser follows the declaration
    return "UTF-8";
}

bool htmlNomeIgual(const xmlNode *no, const char *nome)
{
    return htmlEhElemento(no) && xmlStrcasecmp(no->name, reinterpret_cast<const xmlChar *>(nome)) == 0;
}

// A browser puts the rows written straight under a table into a tbody it
// creates; libxml2 does not. Doing the same here keeps child-index paths
// taken from a browser's view of a page valid on the parsed tree.
void htmlTbodyImplicito(xmlNode *no)
{
    for (xmlNode *n = no; n; n = n->next) {
        if (!htmlEhElemento(n))
            continue;
        if (htmlNomeIgual(n, "table")) {
            xmlNode *corpo = nullptr;
            for (xmlNode *f = n->children; f;) {
                xmlNode *proximo = f->next;
                if (htmlNomeIgual(f, "tr")) {
                    if (!corpo) {
                        corpo = xmlNewDocNode(n->doc, nullptr, reinterpret_cast<const xmlChar *>("tbody"), nullptr);
                        xmlAddPrevSibling(f, corpo);
                    }
                    xmlUnlinkNode(f);
                    xmlAddChild(corpo, f);
                } else if (htmlEhElemento(f)) {
                    corpo = nullptr; // another element ends the run of rows
                }
                f = proximo;
            }
        }
        htmlTbodyImplicito(n->children);
    }
}

} // namespace

// --- THtmlElemento ----------------------------------------------------------

QString THtmlElemento::nome() const { return m_no ? htmlDeXml(m_no->name).toLower() : QString(); }

QString THtmlElemento::atributo(const QString &nome) const
{
    if (!m_no)
        return QString();
    const QByteArray chave = nome.toUtf8();
    xmlChar *valor = xmlGetProp(m_no, reinterpret_cast<const xmlChar *>(chave.constData()));
    const QString r = htmlDeXml(valor);
    xmlFree(valor);
    return r;
}

int THtmlElemento::quantidadeFilhos() const
{
    int n = 0;
    if (m_no)
        for (const xmlNode *f = m_no->children; f; f = f->next)
            n += htmlEhElemento(f) ? 1 : 0;
    return n;
}

THtmlElemento THtmlElemento::filho(int i) const
{
    if (!m_no || i < 0)
        return THtmlElemento();
    for (xmlNode *f = m_no->children; f; f = f->next) {
        if (!htmlEhElemento(f))
            continue;
        if (i == 0)
            return THtmlElemento(f);
        --i;
    }
    return THtmlElemento();
}

QString THtmlElemento::texto() const
{
    if (!m_no)
        return QString();
    QString bruto;
    htmlJuntaTexto(m_no, bruto);
    bruto.replace(QChar(0x00A0), QLatin1Char(' '));
    return bruto.simplified();
}

// --- THtmlDocumento ---------------------------------------------------------

THtmlDocumento THtmlDocumento::parse(const QByteArray &html)
{
    // The parser's globals are set up once, before any thread parses.
    static const bool iniciado = [] {
        xmlInitParser();
        return true;
    }();
    (void)iniciado;
    THtmlDocumento d;
    if (html.isEmpty() || html.size() > std::numeric_limits<int>::max())
        return d;
    // No network, no entity or DTD loading: what the page names is never
    // fetched. Errors are recovered from, as browsers do.
    d.m_doc = htmlReadMemory(html.constData(), int(html.size()), nullptr, htmlCodificacao(html),
                             HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER);
    if (d.m_doc)
        htmlTbodyImplicito(xmlDocGetRootElement(d.m_doc));
    return d;
}

THtmlDocumento::THtmlDocumento(THtmlDocumento &&o) noexcept : m_doc(std::exchange(o.m_doc, nullptr)) {}

THtmlDocumento &THtmlDocumento::operator=(THtmlDocumento &&o) noexcept
{
    if (this != &o) {
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = std::exchange(o.m_doc, nullptr);
    }
    return *this;
}

THtmlDocumento::~THtmlDocumento()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

THtmlElemento THtmlDocumento::raiz() const { return THtmlElemento(m_doc ? xmlDocGetRootElement(m_doc) : nullptr); }

THtmlElemento THtmlDocumento::porId(const QString &id) const
{
    if (!m_doc || id.isEmpty())
        return THtmlElemento();
    return THtmlElemento(htmlProcuraId(xmlDocGetRootElement(m_doc), id.toUtf8()));
}

} // namespace zorv
