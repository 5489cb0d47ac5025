/*
 * Finds one month's TJLP rate in a fetched HTML page and reports it through a callback. Carrega
 * runs the chain: CaminhoDoAno tells whether the year can be on the page, HttpFetch gets it,
 * LeTaxa steps by child position to the cell, and TextoParaTaxa converts its text. Because the
 * walk goes by position, LeTaxa checks the month and year labels on the way; a mismatch gives an
 * error text, while an unpublished rate gives a plain 0.
 */
#include "period_end/uControlaChromiumJurosSobCap.h"

#include "platform/net/HttpFetch.h"
#include "platform/net/Html.h"
#include "platform/rtl/TextMarkers.h"
#include "platform/services/Dialogs.h"

#include <QUrl>

#include <algorithm>
#include <exception>

namespace zorv {

namespace {

// Lower case and without accents, because tjlpNomeiaMes compares these with text already put
// through tjlpSemAcentos; "março" here would not match.
const char *const kTjlpMeses[12] = {"janeiro", "fevereiro", "marco",    "abril",   "maio",     "junho",
                                    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// The spelling shown in messages. "Março" is not ASCII, so this table is read with fromUtf8.
const char *const kTjlpMesesExibidos[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                            "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Lower case without accents: "Março" and "MARCO" read alike.
QString tjlpSemAcentos(const QString &texto)
{
    // Form D splits an accented letter into its base and a combining mark, so skipping the marks
    // turns "ç" into "c".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            r += c.toLower();
    return r;
}

// Whether the first cell of a row names the month: its first word is the
// month's name or its three-letter abbreviation ("Mar", "mar/2024").
bool tjlpNomeiaMes(const QString &celula, int mes)
{
    const QString texto = tjlpSemAcentos(celula).trimmed();
    // The word ends at the first non-letter: "mar/2024" gives "mar" and "Março de 2024" gives
    // "marco", both accepted for month 3.
    qsizetype fim = 0;
    while (fim < texto.size() && texto.at(fim).isLetter())
        ++fim;
    const QString palavra = texto.left(fim);
    // The index needs mes between 1 and 12; LeTaxa refuses other values before it calls this.
    const QString nome = QString::fromLatin1(kTjlpMeses[mes - 1]);
    return !palavra.isEmpty() && (palavra == nome || palavra == nome.left(3));
}

QString tjlpPaginaMudou(const QString &oQue)
{
    return QStringLiteral("A página da taxa TJLP mudou e não pôde ser lida: %1.").arg(oQue);
}

// A piece of the page quoted in a message: short, and with no character the
// dialogs would take as a marker.
QString tjlpTrecho(const QString &texto)
{
    const QString limpo = removeMarkers(texto);
    return limpo.size() > 40 ? limpo.left(40) + QStringLiteral("…") : limpo;
}

} // namespace

TControlaChromiumJurosSobCap::TControlaChromiumJurosSobCap(QObject *AChromium,
                                                           TOnSetDadosBuscaTaxa prOnSetDadosBuscaTaxa,
                                                           int prPersonalizacao, int prAno, int prMes)
    : QObject(AChromium), FAno(prAno), FMes(prMes), FPersonalizacao(prPersonalizacao),
      FOnSetDadosTaxa(std::move(prOnSetDadosBuscaTaxa))
{
}

TControlaChromiumJurosSobCap::~TControlaChromiumJurosSobCap() = default;

// Each range starts at column 1: 2017 gives {0, 0, 1}, 2006 gives {1, 1, 1} and 1995 gives {2, 1,
// 1}. The caller may pass a null caminho when it wants just the yes or no, as Carrega does.
bool TControlaChromiumJurosSobCap::CaminhoDoAno(int ano, TCaminhoTjlp *caminho)
{
    TCaminhoTjlp c;
    if (ano < 1995)
        return false;
    if (ano > 2027) {
        c = {0, 0, 0};
    } else if (ano >= 2017) {
        c = {0, 0, ano - 2016};
    } else if (ano >= 2006) {
        c = {1, 1, ano - 2005};
    } else {
        c = {2, 1, ano - 1994};
    }
    if (caminho)
        *caminho = c;
    return true;
}

bool TControlaChromiumJurosSobCap::TextoParaTaxa(const QString &texto, Currency *taxa)
{
    QString t = texto;
    t.remove(QLatin1Char('%'));
    // Non-breaking spaces become plain ones first, so that the next removal takes both kinds.
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    t.remove(QLatin1Char(' '));
    t = t.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char('*')))
        return false;
    // Comma or point as the decimal separator, whatever the machine's locale:
    // with both, the last one is the decimal separator and the other groups.
    const qsizetype virgula = t.lastIndexOf(QLatin1Char(','));
    const qsizetype ponto = t.lastIndexOf(QLatin1Char('.'));
    if (virgula >= 0 && ponto >= 0) {
        // "1.234,56" has its comma last, so the point goes and the result is "1234.56"; "1,234.56"
        // loses its comma and gives the same.
        if (virgula > ponto) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (virgula >= 0) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    const std::optional<Currency> valor = Currency::tryParseDb(t);
    if (!valor)
        return false;
    // Written on success alone, so the caller's value survives a failed conversion.
    if (taxa)
        *taxa = *valor;
    return true;
}

Currency TControlaChromiumJurosSobCap::LeTaxa(const QByteArray &html, int ano, int mes, QString *erro)
{
    if (erro)
        erro->clear();
    const auto falha = [erro](const QString &oQue) {
        if (erro)
            *erro = tjlpPaginaMudou(oQue);
        return Currency();
    };

    TCaminhoTjlp c;
    if (!CaminhoDoAno(ano, &c))
        return Currency(); // no table goes back that far: nothing published
    if (mes < 1 || mes > 12) {
        if (erro)
            *erro = QStringLiteral("O mês %1 não existe: a taxa TJLP não foi lida.").arg(mes);
        return Currency();
    }

    const THtmlDocumento doc = THtmlDocumento::parse(html);
    // From here each step is tested before the next one is taken, so the message names the first
    // element that is missing.
    const THtmlElemento conteudo = doc.porId(QString::fromLatin1(kIdConteudoTjlp));
    if (!conteudo)
        return falha(QStringLiteral("o elemento \"%1\" não foi encontrado").arg(QString::fromLatin1(kIdConteudoTjlp)));
    const THtmlElemento externo = conteudo.filho(c.tabela);
    if (!externo)
        return falha(QStringLiteral("a tabela [%1] não foi encontrada").arg(c.tabela));
    const THtmlElemento tabela = externo.filho(c.subTabela);
    if (!tabela)
        return falha(QStringLiteral("a tabela [%1][%2] não foi encontrada").arg(c.tabela).arg(c.subTabela));
    const QString nomeTabela = QStringLiteral("[%1][%2]").arg(c.tabela).arg(c.subTabela);

    const THtmlElemento linha = tabela.filho(mes);
    if (!linha)
        return falha(QStringLiteral("a linha do mês %1 não foi encontrada na tabela %2").arg(mes).arg(nomeTabela));
    const THtmlElemento nomeMes = linha.filho(0);
    if (!nomeMes || !tjlpNomeiaMes(nomeMes.texto(), mes))
        return falha(QStringLiteral("a linha %1 da tabela %2 não traz o mês %3 (traz \"%4\")")
                         .arg(mes)
                         .arg(nomeTabela, QString::fromUtf8(kTjlpMesesExibidos[mes - 1]),
                              tjlpTrecho(nomeMes.texto())));
    const THtmlElemento celula = linha.filho(c.coluna);
    if (!celula)
        return falha(QStringLiteral("a coluna %1 não foi encontrada na linha do mês %2 da tabela %3")
                         .arg(c.coluna)
                         .arg(mes)
                         .arg(nomeTabela));

    // The header row names the years of the columns: a column that names
    // another year means the table moved, and its cell is not this year's.
    if (c.coluna > 0) {
        const THtmlElemento cabecalho = tabela.filho(0).filho(c.coluna);
        // A missing header cell does not stop the reading; one that is present without the year
        // does. The test is contains(), so text around the year is accepted.
        if (cabecalho && !cabecalho.texto().contains(QString::number(ano)))
            return falha(QStringLiteral("a coluna %1 da tabela %2 não traz o ano %3 (traz \"%4\")")
                             .arg(c.coluna)
                             .arg(nomeTabela)
                             .arg(ano)
                             .arg(tjlpTrecho(cabecalho.texto())));
    }

    Currency taxa;
    if (!TextoParaTaxa(celula.texto(), &taxa))
        return Currency(); // empty, "*" or not a rate (cell 0 after 2027): not published
    return taxa;
}

QString TControlaChromiumJurosSobCap::EnderecoPagina()
{
    return EnderecoConfigurado(QString::fromLatin1(kChaveEnderecoTjlp), QString::fromLatin1(kEnderecoTjlpPadrao));
}

int TControlaChromiumJurosSobCap::TempoLimiteMs()
{
    // Seconds, fractions allowed with a point ("0.5"); anything else, zero or
    // negative falls back to the default.
    bool ok = false;
    const double segundos =
        EnderecoConfigurado(QString::fromLatin1(kChaveTempoLimiteTjlp), QString::number(kTempoLimiteTjlpPadrao))
            .toDouble(&ok);
    // Written as !(segundos > 0) so that a NaN is refused too. The ceiling of one hour keeps the
    // product by 1000 within an int.
    if (!ok || !(segundos > 0) || segundos > 3600)
        return kTempoLimiteTjlpPadrao * 1000;
    // Rounded to the nearest millisecond and at least 1: "0.5" gives 500, and "0.0001" gives 1
    // instead of 0.
    return std::max(1, int(segundos * 1000 + 0.5));
}

void TControlaChromiumJurosSobCap::Carrega()
{
    if (m_respondeu)
        return;
    // Set before the fetch, whose wait runs an event loop: a second call arriving meanwhile
    // returns above.
    m_respondeu = true;

    Currency taxa;
    QString erro;
    if (CaminhoDoAno(FAno, nullptr)) {
        try {
            const QByteArray pagina = HttpFetch::get(QUrl(EnderecoPagina()), TempoLimiteMs());
            taxa = LeTaxa(pagina, FAno, FMes, &erro);
        } catch (const EZorvanta &e) {
            // The message of an EZorvanta is passed on as it stands, while other exceptions are
            // wrapped in a sentence.
            erro = e.message();
        } catch (const std::exception &e) {
            erro = QStringLiteral("Não foi possível ler a taxa TJLP: %1.").arg(QString::fromUtf8(e.what()));
        }
    }
    // Stored before the callback runs, so that the callback can already read it from the object.
    FTaxa = taxa;
    if (FOnSetDadosTaxa)
        FOnSetDadosTaxa(FTaxa, erro);
}

} // namespace zorv
