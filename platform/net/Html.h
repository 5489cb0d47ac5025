#pragma once
// A small reader of HTML pages over libxml2's forgiving parser: the page is
// parsed without the network and without loading entities, and read as a
// tree of elements (text and comment nodes are not counted as children).
// Rows written straight under a table are put into a tbody, as a browser
// does, so paths read off a browser's view of the page hold here too.
//
//   const THtmlDocumento doc = THtmlDocumento::parse(corpo);
//   const THtmlElemento tabela = doc.porId("conteudo").filho(0);
//   QString t = tabela.filho(3).filho(8).texto();
//
// Elements are plain views into their document: they must not outlive it.
// A missing element (bad index, unknown id) is an empty THtmlElemento whose
// further steps stay empty, so a walk can be written in one line and checked
// at each step that matters.

#include <QByteArray>
#include <QString>


struct _xmlDoc;
struct _xmlNode;

namespace zorv {

class THtmlElemento {
public:
    THtmlElemento() = default;

    bool valido() const { return m_no != nullptr; }
    explicit operator bool() const { return valido(); }

    // The tag name in lower case ("table", "tr"); empty when not valid.
    QString nome() const;
    // The value of an attribute; empty when absent.
    QString atributo(const QString &nome) const;
    // The element children (text, comments and the like are skipped).
    int quantidadeFilhos() const;
    // The i-th element child (0-based); empty when out of range.
    THtmlElemento filho(int i) const;
    // The text of every descendant, its runs of white space (non-breaking
    // spaces included) collapsed to one space and trimmed: close to a
    // browser's innerText of a table cell.
    QString texto() const;

private:
    friend class THtmlDocumento;
    explicit THtmlElemento(_xmlNode *no) : m_no(no) {}
    _xmlNode *m_no = nullptr;
};

class THtmlDocumento {
public:
    // Parses any bytes; a text that is not HTML gives a document with no
    // elements rather than an error. The encoding is taken from the page's
    // own declaration, UTF-8 when it declares none.
    static THtmlDocumento parse(const QByteArray &html);

    THtmlDocumento(THtmlDocumento &&) noexcept;
    THtmlDocumento &operator=(THtmlDocumento &&) noexcept;
    ~THtmlDocumento();

    bool valido() const { return m_doc != nullptr; }
    // The root element (html); empty when none.
    THtmlElemento raiz() const;
    // The first element, in document order, whose id attribute is id.
    THtmlElemento porId(const QString &id) const;

private:
    THtmlDocumento() = default;
    _xmlDoc *m_doc = nullptr;
};

} // namespace zorv
