// The HTML reader: child-index walks as a browser sees the page, the text of
// a cell, encodings, and pages that are not what was expected.
#include "platform/net/Html.h"

#include <gtest/gtest.h>

using zorv::THtmlDocumento;
using zorv::THtmlElemento;

TEST(HtmlTest, WalksElementChildrenByIndex)
{
    const QByteArray pagina = R"(<!DOCTYPE html><html><head><title>t</title></head><body>
      <div id="alvo">
        texto solto <!-- um comentário -->
        <p>primeiro</p>
        <span class="x">segundo</span>
        <div><em>neto</em></div>
      </div>
      <div id="alvo">o segundo com o mesmo id</div>
    </body></html>)";
    const THtmlDocumento doc = THtmlDocumento::parse(pagina);
    const THtmlElemento alvo = doc.porId(QStringLiteral("alvo"));
    ASSERT_TRUE(alvo);
    EXPECT_EQ(alvo.quantidadeFilhos(), 3); // text and comment are not children
    EXPECT_EQ(alvo.filho(0).nome(), QStringLiteral("p"));
    EXPECT_EQ(alvo.filho(1).atributo(QStringLiteral("class")), QStringLiteral("x"));
    EXPECT_EQ(alvo.filho(2).filho(0).texto(), QStringLiteral("neto"));
    // Out of range, negative and steps after a missing one stay empty.
    EXPECT_FALSE(alvo.filho(3));
    EXPECT_FALSE(alvo.filho(-1));
    EXPECT_FALSE(alvo.filho(7).filho(0).filho(1));
    EXPECT_EQ(alvo.filho(7).texto(), QString());
    EXPECT_FALSE(doc.porId(QStringLiteral("outro")));
    EXPECT_EQ(doc.raiz().nome(), QStringLiteral("html"));
}

TEST(HtmlTest, TextCollapsesBlanksAndSkipsScripts)
{
    const QByteArray pagina = "<html><body><table id='t'><tr><td>\n  <p><strong>0,5500</strong>&nbsp;%</p>\n"
                              "<script>console.log('x')</script></td><td>a<br>b</td></tr></table></body></html>";
    const THtmlDocumento doc = THtmlDocumento::parse(pagina);
    const THtmlElemento linha = doc.porId(QStringLiteral("t")).filho(0).filho(0);
    EXPECT_EQ(linha.filho(0).texto(), QStringLiteral("0,5500 %"));
    EXPECT_EQ(linha.filho(1).texto(), QStringLiteral("a b"));
}

TEST(HtmlTest, RowsWithoutTbodyAreWalkedAsABrowserShowsThem)
{
    // Same table with and without tbody in the source; a browser shows both
    // with a tbody, and so must the walk. Rows after a non-row element start
    // a new body, as in a browser.
    const QByteArray sem =
        "<div id='d'><table><caption>c</caption><tr><td>A</td></tr><tr><td>B</td></tr></table></div>";
    const QByteArray com =
        "<div id='d'><table><caption>c</caption><tbody><tr><td>A</td></tr><tr><td>B</td></tr></tbody></table></div>";
    for (const QByteArray &pagina : {sem, com}) {
        const THtmlDocumento doc = THtmlDocumento::parse(pagina);
        const THtmlElemento tabela = doc.porId(QStringLiteral("d")).filho(0);
        ASSERT_EQ(tabela.quantidadeFilhos(), 2) << pagina.toStdString();
        EXPECT_EQ(tabela.filho(1).nome(), QStringLiteral("tbody"));
        EXPECT_EQ(tabela.filho(1).filho(1).filho(0).texto(), QStringLiteral("B"));
    }
}

TEST(HtmlTest, ReadsUtf8WithoutDeclarationAndFollowsADeclaredCharset)
{
    const QByteArray utf8 = QStringLiteral("<p id='m'>Março</p>").toUtf8();
    EXPECT_EQ(THtmlDocumento::parse(utf8).porId(QStringLiteral("m")).texto(), QStringLiteral("Março"));

    const QByteArray latin1 = QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body><p id='m'>Mar")
                              + char(0xE7) + "o</p></body></html>";
    EXPECT_EQ(THtmlDocumento::parse(latin1).porId(QStringLiteral("m")).texto(), QStringLiteral("Março"));
}

TEST(HtmlTest, AnythingThatIsNotAPageGivesNoElements)
{
    for (const QByteArray &lixo : {QByteArray(), QByteArray("\0\0\0", 3), QByteArray("{\"taxa\": 1}"),
                                   QByteArray("<<<>>>&&&"), QByteArray(100000, '<'),
                                   QByteArray("<div>").repeated(200000) + "<p id='x'>fundo</p>"}) {
        const THtmlDocumento doc = THtmlDocumento::parse(lixo);
        EXPECT_FALSE(doc.porId(QStringLiteral("parent-fieldname-text")));
    }
    // An entity declared by the page is never loaded from outside.
    const QByteArray externa = "<!DOCTYPE html [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><p id='p'>&x;</p>";
    EXPECT_FALSE(THtmlDocumento::parse(externa).porId(QStringLiteral("p")).texto().contains(QStringLiteral("root")));
}
