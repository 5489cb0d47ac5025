#pragma once
// The TJLP rate of a month, read from the federal revenue service's public
// page of rates when the index register has none (interest on equity).
//
// The page lists the monthly rates in three tables by year under the element
// id "parent-fieldname-text"; a table is reached as two child steps from that
// element, its rows are the months (row 0 the header with the years, row m
// the month m, whose cell 0 names the month) and the cell of a row is the
// year's column:
//
//   years       path     column
//   2017-2027   [0][0]   year - 2016
//   2006-2016   [1][1]   year - 2005
//   1995-2005   [2][1]   year - 1994
//   after 2027  [0][0]   0 (the month's name: not a rate, so 0)
//   before 1995 nothing is read: 0
//
// The page is fetched over HTTP (platform/net) and parsed as HTML; no browser.
// Carrega() answers through the callback exactly once, with the rate and an
// error text:
//   - a rate above 0 and no error: the rate of the month (0,6 % is 0.6000);
//   - 0 and no error: nothing published for that month (an empty or "*" cell,
//     a year before 1995 or beyond the tables) — the screen's "indisponível"
//     warning;
//   - 0 and an error: the page could not be fetched (ENet's sentence) or its
//     layout is not the one above ("A página da taxa TJLP mudou e não pôde ser
//     lida: <what was not found>.").
//
// Settings (the application's settings, as EnderecoConfigurado reads them):
//   juros_sob_cap/endereco_tjlp   the page's address (default kEnderecoTjlpPadrao)
//   juros_sob_cap/tempo_limite    seconds to wait for the page (default 30; "0.5" allowed)

#include "platform/rtl/Currency.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace zorv {

inline constexpr const char *kChaveEnderecoTjlp = "juros_sob_cap/endereco_tjlp";
inline constexpr const char *kChaveTempoLimiteTjlp = "juros_sob_cap/tempo_limite";
inline constexpr const char *kEnderecoTjlpPadrao =
    "https://www.gov.br/receitafederal/pt-br/assuntos/orientacao-tributaria/pagamentos-e-parcelamentos/"
    "taxa-de-juros-de-longo-prazo-tjlp";
inline constexpr int kTempoLimiteTjlpPadrao = 30; // seconds
inline constexpr const char *kIdConteudoTjlp = "parent-fieldname-text";

// The answer: the rate (four places, a percentage) and an error text (empty
// when the page was read as expected).
using TOnSetDadosBuscaTaxa = std::function<void(Currency taxa, const QString &erro)>;

class TControlaChromiumJurosSobCap : public QObject {
    Q_OBJECT
public:
    // AChromium is not used (nothing is shown); it becomes the parent when
    // given, so the reader goes away with its opener. prPersonalizacao: the
    // logged-in user's code, kept for the record.
    TControlaChromiumJurosSobCap(QObject *AChromium, TOnSetDadosBuscaTaxa prOnSetDadosBuscaTaxa,
                                 int prPersonalizacao, int prAno, int prMes);
    ~TControlaChromiumJurosSobCap() override;

    // Fetches the page and walks it, then calls the callback once, before
    // returning, in the calling thread (the interface thread: the wait runs a
    // local event loop). Years before 1995 answer 0 without fetching. A
    // second call does nothing. The callback may deleteLater() the reader,
    // never delete it outright.
    void Carrega();

    // The walk of a page already fetched: the rate of (ano, mes), 0 when none.
    // *erro (when given) gets the page-changed sentence, or is cleared.
    static Currency LeTaxa(const QByteArray &html, int ano, int mes, QString *erro);

    // Table path and column of a year: false for years before 1995.
    struct TCaminhoTjlp {
        int tabela = 0;    // first child step from the element
        int subTabela = 0; // second child step
        int coluna = 0;    // cell of the year in a month's row
    };
    static bool CaminhoDoAno(int ano, TCaminhoTjlp *caminho);

    // A cell's text as a rate: "%" and blanks dropped, comma or point as the
    // decimal separator (never the locale's), kept to four places. False for
    // an empty cell, one marked "*" and anything that is not a number.
    static bool TextoParaTaxa(const QString &texto, Currency *taxa);

    // The page's address and time limit (ms) from the settings.
    static QString EnderecoPagina();
    static int TempoLimiteMs();

    int FAno = 0;
    int FMes = 0;
    int FPersonalizacao = 0;
    Currency FTaxa;                       // 0 until a cell was read
    TOnSetDadosBuscaTaxa FOnSetDadosTaxa;

private:
    bool m_respondeu = false;
};

} // namespace zorv
