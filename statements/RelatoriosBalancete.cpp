/*
 * Turns the trial-balance options and a set of prepared sources into a report definition, picking
 * between an ordinary layout and one with a column for each cost centre. Each layout is assembled
 * by a builder that fills the page header, column header, detail, summary, page footer and export
 * columns in turn, with the shared helpers writing the amounts. Most amounts are expressions in
 * square brackets that the report engine works out while printing, but the summary blocks are read
 * from their datasets and written as finished text while the definition is built, so those
 * datasets must be filled beforehand. In the layout that lists cost centres under an account, the
 * detail expressions call back into LinhasCentroCusto during printing. Default definitions are
 * also registered by report name, each built anew from default options when asked for.
 */
#include "statements/RelatoriosBalancete.h"

#include "statements/RelatoriosBalanceteNomes.h"

#include "module/RelatoriosZorvanta.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/ReportFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

namespace zorv {

namespace {

// --- helpers ------------------------------------------------------------------------------------------------------

const QColor kCinzaTitulo(0xE3, 0xE7, 0xEC);
const QColor kCinzaGrupo(0xF0, 0xF2, 0xF5);
const QColor kZebra(0xF3, 0xF5, 0xF8);
const QColor kAnalitica(0x1F, 0x3A, 0x68);

// Also the vertical step of the summary, where every fixed line moves y down by this much, so a
// change here moves the detail and the summary together.
constexpr qreal kLinha = 4.0;        // detail line, mm
constexpr qreal kFonteDetalhe = 7;
// An amount column holds a bold "9.999.999.999.999,99" (the engine draws it
// a little smaller when it must; nothing smaller than that is shrunk).
constexpr qreal kValor = 25;         // amount column, mm
// Reserved to the right of the three balance columns only. Debit and credit have no side letter,
// so they take kValor alone.
constexpr qreal kDC = 3.5;           // its side letter, mm
constexpr qreal kPaddingValor = 0.5; // room either side of an amount, mm

// The printed page leaves zeros blank to keep it readable, while the ordinary layout's export
// passes false so that every amount cell holds a number.
ReportFormat valor(bool brancoQuandoZero = true)
{
    ReportFormat f = ReportFormat::number(2);
    f.blankWhenZero = brancoQuandoZero;
    return f;
}

// For identifiers, not amounts: no decimals, and code 0 prints as blank because it stands for "no
// branch" or "no cost centre".
ReportFormat codigo()
{
    ReportFormat f = ReportFormat::number(0, false);
    f.blankWhenZero = true;
    return f;
}

// A signed balance (debit minus credit) as its absolute value and its side.
QString absoluto(const QString &expr) { return QStringLiteral("IIF((%1) < 0, -(%1), (%1))").arg(expr); }
// The expression is put in parentheses at each use because callers pass whole sums: with a + b,
// the negation in absoluto must cover both terms. A balance of -150 gives 150 and 'C', 150 gives
// 150 and 'D', and zero gives an empty letter to go with the blank amount.
QString lado(const QString &expr) { return QStringLiteral("IIF((%1) > 0, 'D', IIF((%1) < 0, 'C', ''))").arg(expr); }

// What adds up in totals: the analytic accounts (the synthetic ones already
// hold them; participant, total and blank rows would count twice).
QString somaAnaliticas(const QString &campo)
{
    // If a synthetic account of 300 holds two analytic ones of 100 and 200, only the last two are
    // added and the total is 300, not 600. The row-type test also drops participant lines or
    // totals that carry the account type of an analytic account.
    return QStringLiteral("SUM(IIF((BDTIPCTA = 1) and (BDTIPOLINHA = 0), %1, 0))").arg(campo);
}
// The same rule for the pivoted rows of the column layout, which tells rows apart by BDTIPCTA
// alone and never refers to BDTIPOLINHA.
QString somaAnaliticasPivo(const QString &campo)
{
    return QStringLiteral("SUM(IIF(BDTIPCTA = 1, %1, 0))").arg(campo);
}

// Together with textoLado, the counterpart in C++ of absoluto and lado, for amounts already known
// while the definition is built. Both must keep the same convention as the expressions: positive
// is D, negative is C, and zero is blank in the amount and in the letter.
QString textoValor(Currency v) { return v.isZero() ? QString() : formatAmountBr(v.abs()); }
QString textoLado(Currency v) { return v.isZero() ? QString() : (v > Currency() ? QStringLiteral("D") : QStringLiteral("C")); }

// The amount columns of the ordinary layout.
struct Colunas {
    qreal w = 0;                 // body width
    // -1 means the column is absent. Tests must use >= 0 and not > 0, because the month column,
    // when present, starts at exactly 0.
    qreal xMes = -1;             // monthly: the month column
    qreal xConta = 0, wConta = 0;
    qreal xUltLan = -1;          // last-entry date
    qreal xAnt = 0, xDeb = 0, xCre = 0, xMov = 0, xAtu = 0;
};

// Works from the right edge to the left, so the amounts keep their widths and the account name
// gets what is left. For w = 190 without options: xAtu 161.5, xMov 133, xCre 108, xDeb 83, xAnt
// 54.5, and the account has 54.5 mm. The month column takes 13 mm of that from the left and the
// last-entry date 17 mm from the right, leaving 24.5.
Colunas colunas(qreal w, bool mensal, bool ultimoLancamento)
{
    Colunas c;
    c.w = w;
    qreal x = w;
    x -= kValor + kDC;
    c.xAtu = x;
    x -= kValor + kDC;
    c.xMov = x;
    x -= kValor;
    c.xCre = x;
    x -= kValor;
    c.xDeb = x;
    x -= kValor + kDC;
    c.xAnt = x;
    if (ultimoLancamento) {
        x -= 17;
        c.xUltLan = x;
    }
    qreal inicio = 0;
    if (mensal) {
        c.xMes = 0;
        inicio = 13;
    }
    c.xConta = inicio;
    c.wConta = x - inicio;
    return c;
}

// The account as "Imprimir conta" asks: the ticked parts, then the name.
QString rotuloConta(const OpcoesBalancete &op)
{
    // Reading with a default of false lets the list be short or empty, as it is in default
    // options. With nothing ticked the classification is used, so an account line never shows the
    // name alone.
    const bool curta = op.clImpCta.value(0, false);
    const bool apelido = op.clImpCta.value(1, false);
    bool longa = op.clImpCta.value(2, false);
    const bool tipo = op.clImpCta.value(3, false);
    if (!curta && !apelido && !longa && !tipo)
        longa = true;
    QStringList partes;
    if (curta)
        partes << QStringLiteral("IntToStr(BDCODCTA)");
    if (apelido)
        partes << QStringLiteral("IIF(Trim(BDAPECTA) = '', '', Trim(BDAPECTA))");
    if (longa)
        partes << QStringLiteral("BDCTALON");
    if (tipo)
        partes << QStringLiteral("IIF(BDTIPCTA = 0, 'S', 'A')");
    QString conta;
    // Each chosen part brings its own separator, so the name can follow directly. With code and
    // type ticked the result is IntToStr(BDCODCTA) + ' - ' + IIF(BDTIPCTA = 0, 'S', 'A') + ' - ' +
    // BDNOMCTA.
    for (const QString &p : partes)
        conta += p + QStringLiteral(" + ' - ' + ");
    conta += QStringLiteral("BDNOMCTA");
    // Participant rows are indented by six spaces to sit under their account, and they ignore the
    // ticked parts.
    QString participante = QStringLiteral("'      ' + BDNOMCTA");
    if (op.ckCPFCNPJParticipante)
        participante += QStringLiteral(" + IIF(Trim(BDCPFCNPJTER) = '', '', ' - ' + BDCPFCNPJTER)");
    // The row type is tested before the account type: type 3 is a spacing row and stays empty, and
    // type 2 is a total row that shows its name alone. Only then does BDTIPCTA = 3 choose the
    // participant label over the account label. Both texts are filled in by one arg call, so
    // neither is searched for placeholders after it is inserted.
    return QStringLiteral("IIF(BDTIPOLINHA = 3, '', IIF(BDTIPOLINHA = 2, BDNOMCTA, IIF(BDTIPCTA = 3, %1, %2)))")
        .arg(participante, conta);
}

// The cost centre as rgImpContaCC asks (0 code, 1 classification, 2 both, 3 the name alone).
QString rotuloCentroCusto(int imp)
{
    // Returns a bare expression without brackets, because the caller nests it inside an IIF. A
    // value outside 1 to 3 falls back to code and name. LinhasCentroCusto applies the same four
    // choices in C++, so the two must change together.
    switch (imp) {
    case 1: return QStringLiteral("BDTPCCLON + ' - ' + BDNOMTPCC");
    case 2: return QStringLiteral("IntToStr(BDCODTPCC) + ' - ' + BDTPCCLON + ' - ' + BDNOMTPCC");
    case 3: return QStringLiteral("BDNOMTPCC");
    default: return QStringLiteral("IntToStr(BDCODTPCC) + ' - ' + BDNOMTPCC");
    }
}

// --- the page parts common to both layouts --------------------------------------------------------------------------

void cabecalhoPagina(ReportDefinition &def, const FontesModeloBalancete &f, qreal w)
{
    // The vertical positions are fixed: company at 0, CNPJ at 5, group line at 9.5, title at 13.5,
    // period at 19.5 and the closing rule at 23.7, just inside the 24 mm. A line hidden by its
    // condition leaves its space empty and nothing moves up.
    ReportBand &b = def.pageHeader;
    b.height = 24;
    // The screen's company, with the economic group's line (the trial
    // balance's NomeEmpresa) under it; without it, NomeEmpresa alone. (The
    // first page's header is drawn before any row, so the rows cannot say.)
    const QString empresa = f.nomeEmpresa.isEmpty() ? QStringLiteral("[NomeEmpresa]") : f.nomeEmpresa;
    ReportObject &nome = b.addText(QRectF(0, 0, w - 50, 5), empresa);
    nome.font = ReportDefinition::defaultFont(9, true);
    nome.format.kind = ReportFormat::Text;
    b.addText(QRectF(w - 50, 0, 50, 5), QStringLiteral("Página [Page]"), Qt::AlignRight | Qt::AlignVCenter).font =
        ReportDefinition::defaultFont(8, true);
    ReportObject &cnpj = b.addText(QRectF(0, 5, w - 60, 4.5), QStringLiteral("CNPJ: [CNPJ]"));
    cnpj.font = ReportDefinition::defaultFont(7.5);
    cnpj.visibleIf = QStringLiteral("CNPJ <> ''");
    b.addText(QRectF(w - 60, 5, 60, 4.5), QStringLiteral("Emissão: [Date]"), Qt::AlignRight | Qt::AlignVCenter).font =
        ReportDefinition::defaultFont(7.5);
    // Added only when the first line already holds the screen's company. Otherwise NomeEmpresa is
    // that first line, and it would be printed twice.
    if (!f.nomeEmpresa.isEmpty()) {
        ReportObject &ge = b.addText(QRectF(0, 9.5, w, 4), QStringLiteral("[NomeEmpresa]"));
        ge.font = ReportDefinition::defaultFont(7.5);
        ge.visibleIf = QStringLiteral("NomeEmpresa <> ''");
    }
    b.addText(QRectF(0, 13.5, w, 6), QStringLiteral("[Titulo]"), Qt::AlignHCenter | Qt::AlignVCenter).font =
        ReportDefinition::defaultFont(11, true);
    ReportObject &per = b.addText(QRectF(0, 19.5, w, 4), QStringLiteral("Período: [Periodo]"));
    per.font = ReportDefinition::defaultFont(7.5);
    per.visibleIf = QStringLiteral("Periodo <> ''");
    b.add(ReportObject::lineObject(QPointF(0, 23.7), QPointF(w, 23.7), 0.4));
}

void rodapePagina(ReportDefinition &def, qreal w)
{
    ReportBand &b = def.pageFooter;
    b.height = 6;
    b.add(ReportObject::lineObject(QPointF(0, 0.6), QPointF(w, 0.6), 0.2));
    b.addText(QRectF(0, 1, w / 2, 5), QStringLiteral("Zorvanta Contábil")).font = ReportDefinition::defaultFont(6.5);
    b.addText(QRectF(w / 2, 1, w / 2, 5), QStringLiteral("Emitido em [Date] às [Time]"), Qt::AlignRight | Qt::AlignVCenter)
        .font = ReportDefinition::defaultFont(6.5);
}

// Common way to place a text in detail style. It returns the new object so the caller can set
// format, bold or visibility. Callers finish with that reference before adding the next object to
// the same band, an order worth keeping because the band owns the objects.
ReportObject &texto(ReportBand &b, qreal x, qreal y, qreal largura, const QString &t, Qt::Alignment a = Qt::AlignLeft,
                    bool negrito = false, qreal altura = kLinha)
{
    ReportObject &o = b.addText(QRectF(x, y, largura, altura), t, a | Qt::AlignVCenter);
    o.font = ReportDefinition::defaultFont(kFonteDetalhe, negrito);
    // Only right-aligned texts get the padding, which keeps an amount from touching its side
    // letter or the next column.
    if (a & Qt::AlignRight)
        o.padding = kPaddingValor;
    return o;
}

// --- the ordinary layout ----------------------------------------------------------------------------------------------

class MontadorNormal {
public:
    MontadorNormal(const OpcoesBalancete &op, const FontesModeloBalancete &f) : m_op(op), m_f(f)
    {
        m_def.name = QString::fromLatin1(m_op.ckBalanceteMensal ? kRelBalanceteMensal : kRelBalanceteNormal);
        m_def.title = QStringLiteral("[Titulo]");
        m_def.font = ReportDefinition::defaultFont(kFonteDetalhe);
        // The orientation is settled before bodyWidthMm is read below, since every column position
        // is derived from that width. These two options need the wider page for a longer account
        // text or an extra column.
        if (m_op.ckCPFCNPJParticipante || m_op.ckDataUltLancamento)
            m_def.orientation = QPageLayout::Landscape;
        m_c = colunas(m_def.bodyWidthMm(), m_op.ckBalanceteMensal, m_op.ckDataUltLancamento);
        // At most one of these two flags is set: model 1 lists the centres under each account,
        // model 0 groups the accounts by centre. A monthly run with model 2 also comes to this
        // builder and sets neither, so its pages show no cost-centre detail, although the export
        // still carries the centre columns.
        m_modelo1 = m_op.ckCC && m_op.rgModeloCC == 1;
        m_porCentro = m_op.ckCC && m_op.rgModeloCC == 0;
    }

    // Moves the finished definition out of the builder, so it can be called only once for each
    // builder.
    ReportDefinition monta()
    {
        cabecalhoPagina(m_def, m_f, m_c.w);
        cabecalhoColunas();
        grupos();
        detalhe();
        sumario();
        rodapePagina(m_def, m_c.w);
        exportacao();
        return std::move(m_def);
    }

private:
    void cabecalhoColunas()
    {
        ReportBand &b = m_def.columnHeader;
        b.height = 5;
        ReportObject &fundo = b.add(ReportObject::rectangleObject(QRectF(0, 0.3, m_c.w, 4.4), 0, kCinzaTitulo));
        fundo.penWidth = 0;
        if (m_c.xMes >= 0)
            texto(b, m_c.xMes, 0.3, 13, QStringLiteral("Mês"), Qt::AlignLeft, true, 4.4);
        texto(b, m_c.xConta, 0.3, m_c.wConta, QStringLiteral("Conta"), Qt::AlignLeft, true, 4.4);
        if (m_c.xUltLan >= 0)
            texto(b, m_c.xUltLan, 0.3, 17, QStringLiteral("Últ. lanç."), Qt::AlignHCenter, true, 4.4);
        texto(b, m_c.xAnt, 0.3, kValor, QStringLiteral("Saldo anterior"), Qt::AlignRight, true, 4.4);
        texto(b, m_c.xDeb, 0.3, kValor, QStringLiteral("Débito"), Qt::AlignRight, true, 4.4);
        texto(b, m_c.xCre, 0.3, kValor, QStringLiteral("Crédito"), Qt::AlignRight, true, 4.4);
        texto(b, m_c.xMov, 0.3, kValor, QStringLiteral("Movimento"), Qt::AlignRight, true, 4.4);
        texto(b, m_c.xAtu, 0.3, kValor, QStringLiteral("Saldo atual"), Qt::AlignRight, true, 4.4);
        b.add(ReportObject::lineObject(QPointF(0, 4.8), QPointF(m_c.w, 4.8), 0.3));
    }

    // The five amounts of a line at y: `expr(campo)` gives each one's expression.
    template <typename F>
    void valores(ReportBand &b, qreal y, F expr, bool negrito, const QString &visivel = QString())
    {
        // The flag saldo marks signed balances, printed as absolute value plus side letter. Debit
        // and credit are printed as they come, without a letter.
        struct V {
            qreal x;
            const char *campo;
            bool saldo;
        };
        const V vs[] = {{m_c.xAnt, "BDSALDO_ANTERIOR", true},
                        {m_c.xDeb, "BDSALDO_DEB", false},
                        {m_c.xCre, "BDSALDO_CRE", false},
                        {m_c.xMov, "BDMOVIMENTO", true},
                        {m_c.xAtu, "BDSALDO_ATUAL", true}};
        for (const V &v : vs) {
            // The name is turned into a full expression first, so the absolute value and the side
            // are taken from the sum and not from single rows. Accounts of 100 and -250 give 150
            // with 'C'.
            const QString e = expr(QString::fromLatin1(v.campo));
            ReportObject &o = texto(b, v.x, y, kValor, QStringLiteral("[%1]").arg(v.saldo ? absoluto(e) : e),
                                    Qt::AlignRight, negrito);
            o.format = valor();
            o.visibleIf = visivel;
            if (v.saldo) {
                // The letter goes in the strip that colunas left right after the amount, from v.x
                // + 25 to v.x + 28.5. It shares the amount's visibility, so the two appear or
                // vanish together.
                ReportObject &l = texto(b, v.x + kValor, y, kDC, QStringLiteral("[%1]").arg(lado(e)), Qt::AlignLeft,
                                        negrito);
                l.visibleIf = visivel;
            }
        }
    }

    // Used for both the branch and the cost-centre footers. It writes the same sums as the grand
    // total, so what a total covers depends on the band it is placed in and not on its expression.
    ReportBand rodapeTotal(const QString &rotulo)
    {
        ReportBand b;
        b.height = kLinha + 1.5;
        b.add(ReportObject::lineObject(QPointF(m_c.xAnt, 0.4), QPointF(m_c.w, 0.4), 0.2));
        texto(b, m_c.xConta, 0.8, m_c.xAnt - m_c.xConta, rotulo, Qt::AlignLeft, true).format.kind = ReportFormat::Text;
        valores(b, 0.8, [](const QString &c) { return somaAnaliticas(c); }, true);
        return b;
    }

    // Groups are pushed from the outermost to the innermost: branch, cost centre, then account
    // group. Each one breaks when its field changes, so the rows must arrive sorted in that same
    // order, or a branch or centre would get several headings and partial totals.
    void grupos()
    {
        if (m_op.ckFilial) {
            ReportGroup g;
            g.condition = QStringLiteral("BDCODEMPFILIAL");
            g.reprintHeaderOnNewPage = true;
            g.header.height = 5.5;
            ReportObject &fundo = g.header.add(ReportObject::rectangleObject(QRectF(0, 0.5, m_c.w, 4.5), 0, kCinzaGrupo));
            fundo.penWidth = 0;
            QString t = QStringLiteral("Filial: [BDCODEMPFILIAL] - [BDNOMEMP]");
            // The whole CNPJ piece, label included, is inside the expression, so a branch without
            // one shows no dangling label.
            if (m_op.ckCNPJFil)
                t += QStringLiteral("[IIF(Trim(BDCNPJEMP) = '', '', '   CNPJ: ' + BDCNPJEMP)]");
            texto(g.header, 0, 0.5, m_c.w, t, Qt::AlignLeft, true, 4.5);
            g.footer = rodapeTotal(QStringLiteral("Total da filial"));
            m_def.groups.push_back(std::move(g));
        }
        if (m_porCentro) {
            ReportGroup g;
            g.condition = QStringLiteral("BDCODTPCC");
            g.reprintHeaderOnNewPage = true;
            g.startNewPage = m_op.ckPularPaginaCC;
            g.header.height = 5.5;
            ReportObject &fundo = g.header.add(ReportObject::rectangleObject(QRectF(0, 0.5, m_c.w, 4.5), 0, kCinzaGrupo));
            fundo.penWidth = 0;
            texto(g.header, 0, 0.5, m_c.w,
                  QStringLiteral("Centro de custo: [IIF(BDCODTPCC = 0, 'Sem centro de custo', %1)]")
                      .arg(rotuloCentroCusto(m_op.rgImpContaCC)),
                  Qt::AlignLeft, true, 4.5);
            // The box is only 0.1 mm high and starts at 5.2, so it fits in the 5.5 mm header and
            // takes room only when there is text to grow into. Code 0 has no levels above it and
            // gives an empty text. The plan number is written into the expression while building,
            // because it is the same for every row.
            if (m_op.ckImprimirNiveisCC) {
                ReportObject &n = texto(g.header, 4, 5.2, m_c.w - 4,
                                        QStringLiteral("[IIF(BDCODTPCC = 0, '', getNiveisCC(%1, IntToStr(BDCODTPCC)))]")
                                            .arg(m_op.planoCentroCusto),
                                        Qt::AlignLeft, false, 0.1);
                n.canGrow = true;
                n.wordWrap = true;
                g.header.height = 5.5;
            }
            g.footer = rodapeTotal(QStringLiteral("Total do centro de custo"));
            m_def.groups.push_back(std::move(g));
        }
        if (m_op.ckPulPagGrup) {
            // This group has neither header nor footer; it exists only to start a new page when
            // BDGRPCTA changes.
            ReportGroup g;
            g.condition = QStringLiteral("BDGRPCTA");
            g.startNewPage = true;
            m_def.groups.push_back(std::move(g));
        }
    }

    void detalhe()
    {
        ReportBand &b = m_def.detail;
        b.height = kLinha;
        if (m_op.ckLinhasZebradas)
            b.alternateFill = kZebra;
        // Bold is decided row by row at print time: total rows always, other rows according to the
        // level function. The account text, the amounts and the side letters share this expression
        // so that a line is never half bold.
        const QString negrito = QStringLiteral("(BDTIPOLINHA = 2) or getNegritarNivel(BDCTALON, BDTIPCTA)");
        // Identifies the printed row by its keys, separated by bars, for whoever reads the tag of
        // mmConta. Branch 2, analytic account 15 and no participant, development or unit, held as
        // zeros, give 2|15|1|0|0|0|False. The reader depends on the position of each value, so new
        // ones belong at the end.
        const QString tag = QStringLiteral("[BDCODEMPFILIAL]|[BDCODCTA]|[BDTIPCTA]|[BDCODTER]|[BDCODEMPREENDIMENTO]|"
                                           "[BDCODUNIDIMOB]|%1")
                                .arg(m_op.ckDetalharCCEmpreend ? QStringLiteral("True") : QStringLiteral("False"));
        if (m_c.xMes >= 0) {
            ReportObject &m = texto(b, m_c.xMes, 0, 13, QStringLiteral("[FormatDateTime('mm/yyyy', bdREFBALANCETE)]"));
            m.visibleIf = QStringLiteral("BDTIPOLINHA <> 3");
        }
        // The condition and the colour are parameters because the same label may be placed twice,
        // as below. With "Quebrar texto extenso" the box may grow, and the row grows with it.
        auto conta = [&](const QString &visivel, const QColor &cor) {
            ReportObject &o = texto(b, m_c.xConta, 0, m_c.wConta, QStringLiteral("[%1]").arg(rotuloConta(m_op)));
            o.name = QStringLiteral("mmConta");
            o.tag = tag;
            o.boldIf = negrito;
            o.color = cor;
            o.visibleIf = visivel;
            if (m_op.ckQuebraLinha) {
                o.wordWrap = true;
                o.canGrow = true;
            }
        };
        // An object has one fixed colour, so highlighting needs two objects in the same place with
        // opposite conditions. The second is the exact negation of the first, which means exactly
        // one prints on each row; if they ever differed, a label would overlap or disappear.
        if (m_op.ckDestacaAnalitica) {
            conta(QStringLiteral("(BDTIPCTA = 1) and (BDTIPOLINHA = 0)"), kAnalitica);
            conta(QStringLiteral("not ((BDTIPCTA = 1) and (BDTIPOLINHA = 0))"), Qt::black);
        } else {
            conta(QString(), Qt::black);
        }
        if (m_c.xUltLan >= 0) {
            ReportObject &d = texto(b, m_c.xUltLan, 0, 17, QStringLiteral("[BDDATAULTLAN]"), Qt::AlignHCenter);
            // Participant, total and spacing rows show no date, even if the field holds one.
            d.visibleIf = QStringLiteral("BDTIPOLINHA = 0");
        }
        // Amounts: bold on the total rows and on the levels asked.
        struct V {
            qreal x;
            const char *campo;
            bool saldo;
        };
        // The same five columns as in valores, but here each row's own field is used instead of a
        // sum, and bold is an expression instead of a fixed choice. Adding or moving a column
        // means changing both tables, the column titles and linhasCentroCusto.
        const V vs[] = {{m_c.xAnt, "BDSALDO_ANTERIOR", true},
                        {m_c.xDeb, "BDSALDO_DEB", false},
                        {m_c.xCre, "BDSALDO_CRE", false},
                        {m_c.xMov, "BDMOVIMENTO", true},
                        {m_c.xAtu, "BDSALDO_ATUAL", true}};
        for (const V &v : vs) {
            const QString campo = QString::fromLatin1(v.campo);
            ReportObject &o = texto(b, v.x, 0, kValor, QStringLiteral("[%1]").arg(v.saldo ? absoluto(campo) : campo),
                                    Qt::AlignRight);
            o.format = valor();
            o.boldIf = negrito;
            o.visibleIf = QStringLiteral("BDTIPOLINHA <> 3");
            if (v.saldo) {
                ReportObject &l = texto(b, v.x + kValor, 0, kDC, QStringLiteral("[%1]").arg(lado(campo)));
                l.boldIf = negrito;
                l.visibleIf = QStringLiteral("BDTIPOLINHA <> 3");
            }
        }
        // Runs last because it enlarges the height of the detail band set at the top.
        if (m_modelo1)
            linhasCentroCusto(b);
    }

    // Model "Conta/Centro de custo": the cost centres of each analytic
    // account under its line, one per line, in every column.
    void linhasCentroCusto(ReportBand &b)
    {
        const QString quando = QStringLiteral("(BDTIPCTA = 1) and (BDTIPOLINHA = 0)");
        // Each column is one text of several lines, obtained by its own call. The lines match
        // across columns because every call walks the same rows in the same order and returns one
        // line for each, empty ones included. The box starts right under the account line with 0.1
        // mm and grows to the number of centres.
        auto coluna = [&](qreal x, qreal largura, const QString &col, Qt::Alignment a) {
            ReportObject &o = texto(b, x, kLinha, largura,
                                    QStringLiteral("[LinhasCentroCusto(BDCODEMPFILIAL, BDCODCTA, '%1')]").arg(col), a,
                                    false, 0.1);
            o.canGrow = true;
            o.wordWrap = true;   // one line per cost centre
            o.visibleIf = quando;
            o.color = QColor(0x40, 0x40, 0x40);
            o.format.kind = ReportFormat::Text;
        };
        coluna(m_c.xConta + 4, m_c.wConta - 4, QStringLiteral("BDNOMTPCC"), Qt::AlignLeft);
        coluna(m_c.xAnt, kValor, QStringLiteral("BDSALDO_ANTERIOR"), Qt::AlignRight);
        // The prefix DC: asks for the side letters of that balance instead of its amounts. They
        // need a text of their own to stand in the narrow strip beside the numbers.
        coluna(m_c.xAnt + kValor, kDC, QStringLiteral("DC:BDSALDO_ANTERIOR"), Qt::AlignLeft);
        coluna(m_c.xDeb, kValor, QStringLiteral("BDSALDO_DEB"), Qt::AlignRight);
        coluna(m_c.xCre, kValor, QStringLiteral("BDSALDO_CRE"), Qt::AlignRight);
        coluna(m_c.xMov, kValor, QStringLiteral("BDMOVIMENTO"), Qt::AlignRight);
        coluna(m_c.xMov + kValor, kDC, QStringLiteral("DC:BDMOVIMENTO"), Qt::AlignLeft);
        coluna(m_c.xAtu, kValor, QStringLiteral("BDSALDO_ATUAL"), Qt::AlignRight);
        coluna(m_c.xAtu + kValor, kDC, QStringLiteral("DC:BDSALDO_ATUAL"), Qt::AlignLeft);
        // Just enough to hold the growing boxes, which start at 4 mm and are 0.1 mm high. Accounts
        // with no cost centres therefore take almost no extra space.
        b.height = kLinha + 0.1;
    }

    void sumario()
    {
        ReportBand &b = m_def.summary;
        // y is the next free position. Each block below receives it and returns the new one, or
        // returns it unchanged when it has nothing to print, so blocks can be left out without
        // gaps. The final value becomes the height of the band.
        qreal y = 0;
        // The engine's own bottom line already totals a single block.
        const bool totalGeral = !(m_op.ckTotBaixo && !m_op.ckFilial && !m_porCentro);
        if (totalGeral) {
            b.add(ReportObject::lineObject(QPointF(0, 0.6), QPointF(m_c.w, 0.6), 0.3));
            texto(b, m_c.xConta, 1.2, m_c.xAnt - m_c.xConta, QStringLiteral("Total geral"), Qt::AlignLeft, true);
            valores(b, 1.2, [](const QString &c) { return somaAnaliticas(c); }, true);
            y = 1.2 + kLinha + 1;
        }
        if (m_op.ckResumo)
            y = resumo(b, y);
        if (m_op.ckControlaCtaObrig)
            y = contasObrigatorias(b, y);
        if (m_op.ckExtenso && !m_f.textoExtenso.trimmed().isEmpty()) {
            y += 3;
            ReportObject &o = b.addText(QRectF(0, y, m_c.w, kLinha), m_f.textoExtenso, Qt::AlignLeft | Qt::AlignTop);
            o.font = ReportDefinition::defaultFont(8);
            o.wordWrap = true;
            o.canGrow = true;
            o.name = QStringLiteral("mmExtenso");
            y += kLinha;
        }
        b.height = y;
    }

    // Leaves 3 mm above and returns the position of the first line below. Starting at y = 6.2, the
    // bar is at 9.2, its text at 9.5, and the content starts at 14.2.
    qreal titulo(ReportBand &b, qreal y, const QString &t)
    {
        y += 3;
        ReportObject &fundo = b.add(ReportObject::rectangleObject(QRectF(0, y, m_c.w, 4.6), 0, kCinzaTitulo));
        fundo.penWidth = 0;
        texto(b, 0, y + 0.3, m_c.w, t, Qt::AlignLeft, true).format.kind = ReportFormat::Text;
        return y + 5;
    }

    // A fixed line of the summary with the four amounts of a row.
    qreal linhaResumo(ReportBand &b, qreal y, ClientDataSet &ds, bool negrito)
    {
        texto(b, m_c.xConta, y, m_c.xAnt - m_c.xConta, ds.FN("BDDESCRICAO").AsString(), Qt::AlignLeft, negrito)
            .format.kind = ReportFormat::Text;
        const Currency ant = ds.FN("BDSALDO_ANTERIOR").AsCurrency();
        const Currency deb = ds.FN("BDSALDO_DEB").AsCurrency();
        const Currency cre = ds.FN("BDSALDO_CRE").AsCurrency();
        const Currency atu = ds.FN("BDSALDO_ATUAL").AsCurrency();
        // The movement is worked out here instead of being read: a debit of 500 and a credit of
        // 650 give -150, printed as 150,00 with C. The other four amounts come from the dataset as
        // they are.
        const Currency mov = deb - cre;
        struct V {
            qreal x;
            Currency v;
            bool saldo;
        };
        for (const V &v : {V{m_c.xAnt, ant, true}, V{m_c.xDeb, deb, false}, V{m_c.xCre, cre, false},
                           V{m_c.xMov, mov, true}, V{m_c.xAtu, atu, true}}) {
            // Balances lose their sign because the letter shows it. Debit and credit have no
            // letter and are formatted with their sign kept.
            texto(b, v.x, y, kValor, v.saldo ? textoValor(v.v) : (v.v.isZero() ? QString() : formatAmountBr(v.v)),
                  Qt::AlignRight, negrito)
                .format.kind = ReportFormat::Text;
            if (v.saldo)
                texto(b, v.x + kValor, y, kDC, textoLado(v.v), Qt::AlignLeft, negrito);
        }
        return y + kLinha;
    }

    // Header of a block of a summary (branch or cost centre) when it changes.
    QString rotuloBloco(ClientDataSet &ds) const
    {
        // The fields are looked up and not assumed, since a summary may come without them. The
        // result is both the heading and the key that matches blocks between the debit and credit
        // lists, for example "Filial 2 - Centro de custo 10". An empty result means a single block
        // without heading, and the branch counts only when the report is detailed by branch.
        QStringList partes;
        if (const auto f = ds.FindField(u"BDCODEMPFILIAL"); f && f->AsInteger() > 0 && m_op.ckFilial)
            partes << QStringLiteral("Filial %1").arg(f->AsInteger());
        if (const auto f = ds.FindField(u"BDCODTPCC"); f && f->AsInteger() > 0)
            partes << QStringLiteral("Centro de custo %1").arg(f->AsInteger());
        return partes.join(QStringLiteral(" - "));
    }

    qreal resumo(ReportBand &b, qreal y)
    {
        ClientDataSet *ds = m_f.resumo;
        // Without summary rows the debit and credit lists are skipped as well, even if they hold
        // data.
        if (!ds || !ds->Active() || ds->IsEmpty())
            return y;
        y = titulo(b, y, QStringLiteral("Resumo"));
        QString blocoAnterior;
        for (ds->First(); !ds->EOF(); ds->Next()) {
            const QString bloco = rotuloBloco(*ds);
            // A heading appears when the label differs from that of the row before, so rows of one
            // block must be next to each other here. The previous label starts empty, so an
            // unlabelled block gets no heading.
            if (bloco != blocoAnterior && !bloco.isEmpty()) {
                texto(b, 0, y, m_c.w, bloco, Qt::AlignLeft, true).format.kind = ReportFormat::Text;
                y += kLinha;
            }
            blocoAnterior = bloco;
            // Total lines are recognised only by a description that starts with "Total", in upper
            // or lower case. A different wording in the dataset would lose the bold.
            const bool total = ds->FN("BDDESCRICAO").AsString().startsWith(QStringLiteral("Total"), Qt::CaseInsensitive);
            y = linhaResumo(b, y, *ds, total);
        }
        // Debit and credit balances side by side, block by block (branch or
        // cost centre): each block under its own heading, its two lists
        // starting on the same line, the next block below the longer one.
        const qreal meio = m_c.w / 2;
        auto ativo = [](ClientDataSet *l) { return l && l->Active() && !l->IsEmpty(); };
        if (!ativo(m_f.resumoDebitos) && !ativo(m_f.resumoCreditos))
            return y;
        // The labels are gathered from both lists in order of first appearance, debits first. A
        // block with only credit balances is therefore still printed.
        QStringList blocos;
        for (ClientDataSet *l : {m_f.resumoDebitos, m_f.resumoCreditos})
            if (ativo(l))
                for (l->First(); !l->EOF(); l->Next())
                    if (!blocos.contains(rotuloBloco(*l)))
                        blocos << rotuloBloco(*l);
        // Goes through the whole list for each block, so its rows need not be next to each other.
        // It returns the position below its last line, or y0 when the list is unusable or has no
        // row for the block.
        auto lista = [&](ClientDataSet *l, const QString &bloco, qreal x, qreal y0) {
            qreal yy = y0;
            if (!ativo(l))
                return yy;
            for (l->First(); !l->EOF(); l->Next()) {
                if (rotuloBloco(*l) != bloco)
                    continue;
                texto(b, x, yy, meio - 4 - kValor - kDC, l->FN("BDDESCRICAO").AsString()).format.kind =
                    ReportFormat::Text;
                const Currency v = l->FN("BDSALDO_ATUAL").AsCurrency();
                // No side letter is printed, because the heading of each half already says whether
                // the balances are debit or credit.
                texto(b, x + meio - 4 - kValor - kDC, yy, kValor, v.isZero() ? QString() : formatAmountBr(v.abs()),
                      Qt::AlignRight)
                    .format.kind = ReportFormat::Text;
                yy += kLinha;
            }
            return yy;
        };
        y += 2;
        texto(b, 0, y, meio - 4, QStringLiteral("Saldos devedores"), Qt::AlignLeft, true).format.kind = ReportFormat::Text;
        texto(b, meio, y, meio - 4, QStringLiteral("Saldos credores"), Qt::AlignLeft, true).format.kind = ReportFormat::Text;
        y += kLinha;
        for (const QString &bloco : blocos) {
            if (!bloco.isEmpty()) {
                texto(b, 0, y, m_c.w, bloco, Qt::AlignLeft, true).format.kind = ReportFormat::Text;
                y += kLinha;
            }
            // Both calls receive the same y. Starting at 30 with three debit and five credit rows
            // they return 42 and 50, so the next block starts at 50 and never runs into the longer
            // list.
            y = std::max(lista(m_f.resumoDebitos, bloco, 0, y), lista(m_f.resumoCreditos, bloco, meio, y));
        }
        return y;
    }

    qreal contasObrigatorias(ReportBand &b, qreal y)
    {
        ClientDataSet *ds = m_f.contasObrigatorias;
        if (!ds || !ds->Active() || ds->IsEmpty())
            return y;
        y = titulo(b, y, QStringLiteral("Contas obrigatórias sem movimento"));
        for (ds->First(); !ds->EOF(); ds->Next()) {
            // Gives an empty text when the dataset lacks the field, so a missing column leaves a
            // blank and the list is still printed.
            auto campo = [ds](const char *nome) {
                const auto f = ds->FindField(QString::fromLatin1(nome));
                return f ? f->AsString() : QString();
            };
            texto(b, 0, y, 14, campo("BDCODTPLA"), Qt::AlignRight).format.kind = ReportFormat::Text;
            texto(b, 16, y, 28, campo("BDCTALON")).format.kind = ReportFormat::Text;
            texto(b, 44, y, m_c.w - 44, campo("BDNOMCTA")).format.kind = ReportFormat::Text;
            y += kLinha;
        }
        return y;
    }

    // The export columns are separate from the bands: they carry more fields than the page shows,
    // and a change to the printed layout does not reach them. Their order here is the order in
    // which they are added to the definition.
    void exportacao()
    {
        auto col = [this](const QString &titulo, const QString &t, Qt::Alignment a, ReportFormat f = {}) {
            ReportColumn c;
            c.title = titulo;
            c.text = t;
            c.alignment = a;
            c.format = f;
            m_def.columns.push_back(c);
        };
        const QString conta = QStringLiteral("BDTIPOLINHA = 0");
        if (m_op.ckBalanceteMensal)
            col(QStringLiteral("Mês"), QStringLiteral("[FormatDateTime('mm/yyyy', bdREFBALANCETE)]"), Qt::AlignLeft);
        if (m_op.ckFilial) {
            col(QStringLiteral("Filial"), QStringLiteral("[BDCODEMPFILIAL]"), Qt::AlignRight, codigo());
            col(QStringLiteral("Nome da filial"), QStringLiteral("[BDNOMEMP]"), Qt::AlignLeft);
        }
        if (m_op.ckCC) {
            col(QStringLiteral("Centro de custo"), QStringLiteral("[BDCODTPCC]"), Qt::AlignRight, codigo());
            col(QStringLiteral("Nome do centro de custo"), QStringLiteral("[BDNOMTPCC]"), Qt::AlignLeft);
        }
        // The code is given only on account rows (row type 0); participant, total and spacing rows
        // get an empty cell, so a reader of the export cannot take them for the account itself.
        col(QStringLiteral("Conta"), QStringLiteral("[IIF(%1, BDCODCTA, '')]").arg(conta), Qt::AlignRight, codigo());
        col(QStringLiteral("Classificação"), QStringLiteral("[BDCTALON]"), Qt::AlignLeft);
        col(QStringLiteral("Nome da conta"), QStringLiteral("[BDNOMCTA]"), Qt::AlignLeft);
        if (m_op.ckCPFCNPJParticipante)
            col(QStringLiteral("CPF/CNPJ"), QStringLiteral("[BDCPFCNPJTER]"), Qt::AlignLeft);
        if (m_op.ckDataUltLancamento)
            col(QStringLiteral("Último lançamento"), QStringLiteral("[BDDATAULTLAN]"), Qt::AlignLeft);
        // Each balance becomes two columns, the absolute amount and its side. Zero is written as a
        // number here, while its D/C cell stays empty.
        auto saldo = [&](const QString &titulo, const QString &campo) {
            col(titulo, QStringLiteral("[%1]").arg(absoluto(campo)), Qt::AlignRight, valor(false));
            col(QStringLiteral("D/C"), QStringLiteral("[%1]").arg(lado(campo)), Qt::AlignLeft);
        };
        saldo(QStringLiteral("Saldo anterior"), QStringLiteral("BDSALDO_ANTERIOR"));
        col(QStringLiteral("Débito"), QStringLiteral("[BDSALDO_DEB]"), Qt::AlignRight, valor(false));
        col(QStringLiteral("Crédito"), QStringLiteral("[BDSALDO_CRE]"), Qt::AlignRight, valor(false));
        saldo(QStringLiteral("Movimento"), QStringLiteral("BDMOVIMENTO"));
        saldo(QStringLiteral("Saldo atual"), QStringLiteral("BDSALDO_ATUAL"));
    }

    OpcoesBalancete m_op;
    // A reference, unlike the copied options: the sources and the datasets they point to must
    // outlive the builder. ModeloBalancete keeps to this by building and finishing within one
    // expression.
    const FontesModeloBalancete &m_f;
    ReportDefinition m_def;
    Colunas m_c;
    bool m_modelo1 = false;
    bool m_porCentro = false;
};

// --- the cost centres in columns --------------------------------------------------------------------------------------

class MontadorColunas {
public:
    MontadorColunas(const OpcoesBalancete &op, const FontesModeloBalancete &f) : m_op(op), m_f(f)
    {
        m_def.name = QString::fromLatin1(kRelBalanceteCCColuna);
        m_def.title = QStringLiteral("[Titulo]");
        m_def.orientation = QPageLayout::Landscape;
        m_def.font = ReportDefinition::defaultFont(kFonteDetalhe);
        m_w = m_def.bodyWidthMm();
        // A list given by the caller wins, including its order and captions. Otherwise the centres
        // are derived from the columns of the pivot. If both yield nothing, only the account and
        // the total columns remain.
        m_centros = f.centrosCusto;
        if (m_centros.isEmpty() && f.pivo)
            m_centros = CentrosCustoDoPivo(*f.pivo);
    }

    ReportDefinition monta()
    {
        cabecalhoPagina(m_def, m_f, m_w);
        disposicao();
        cabecalhoColunas();
        detalhe();
        sumario();
        rodapePagina(m_def, m_w);
        exportacao();
        return std::move(m_def);
    }

private:
    // Must stay in step with the pattern in CentrosCustoDoPivo, which reads the code back out of
    // the same field name.
    static QString campo(int cc) { return QStringLiteral("bdSALATU_%1").arg(cc); }

    // Adds every centre, not just the ones that fit on the page, so the row total is complete.
    // Without centres it yields "0", which keeps the surrounding expressions valid.
    QString somaLinha() const
    {
        QStringList partes;
        for (const auto &c : m_centros)
            partes << campo(c.first);
        return partes.isEmpty() ? QStringLiteral("0") : partes.join(QStringLiteral(" + "));
    }

    // Puts the amount and its side in one text, since these narrow columns have no strip for the
    // letter: -150 becomes the formatted 150 followed by " C", and zero becomes empty.
    static QString saldoTexto(const QString &e)
    {
        return QStringLiteral("[IIF((%1) = 0, '', FormatFloat('#,##0.00', %2) + IIF((%1) > 0, ' D', ' C'))]")
            .arg(e, absoluto(e));
    }

    void disposicao()
    {
        // As many centres as the page holds; the spreadsheet gets them all.
        const qreal livre = m_w - kConta - kTotal;
        const int n = int(m_centros.size());
        m_largura = n > 0 ? std::clamp<qreal>(livre / n, kMinimo, 30) : 0;
        m_visiveis = n > 0 ? std::min(n, int(livre / m_largura)) : 0;
        m_xTotal = kConta + m_visiveis * m_largura;
    }

    void cabecalhoColunas()
    {
        ReportBand &b = m_def.columnHeader;
        b.height = 8.5;
        ReportObject &fundo = b.add(ReportObject::rectangleObject(QRectF(0, 0.3, m_w, 8), 0, kCinzaTitulo));
        fundo.penWidth = 0;
        texto(b, 0, 0.3, kConta, QStringLiteral("Conta"), Qt::AlignLeft, true, 8);
        for (int i = 0; i < m_visiveis; ++i) {
            ReportObject &t = texto(b, kConta + i * m_largura, 0.3, m_largura, m_centros.at(i).second, Qt::AlignRight,
                                    true, 8);
            t.wordWrap = true;
            t.format.kind = ReportFormat::Text;
        }
        texto(b, m_xTotal, 0.3, kTotal, QStringLiteral("Total"), Qt::AlignRight, true, 8);
        // Tells the reader that the printed columns do not add up to the total when some centres
        // are left out. The band grows from 8.5 to 12 mm for the notice, and the closing line is
        // placed from the height afterwards.
        if (m_visiveis < m_centros.size()) {
            ReportObject &aviso = b.addText(QRectF(0, 8.5, m_w, 3.5),
                                            QStringLiteral("Centros de custo além dos %1 impressos constam apenas na "
                                                           "exportação para planilha; o total inclui todos.")
                                                .arg(m_visiveis));
            aviso.font = ReportDefinition::defaultFont(6);
            b.height = 12;
        }
        b.add(ReportObject::lineObject(QPointF(0, b.height - 0.2), QPointF(m_w, b.height - 0.2), 0.3));
    }

    void detalhe()
    {
        ReportBand &b = m_def.detail;
        b.height = kLinha;
        if (m_op.ckLinhasZebradas)
            b.alternateFill = kZebra;
        const QString negrito = QStringLiteral("getNegritarNivel(BDCTALON, BDTIPCTA)");
        ReportObject &c = texto(b, 0, 0, kConta, QStringLiteral("[BDCTALON + ' - ' + BDNOMCTA]"));
        c.boldIf = negrito;
        // Two objects in one place again, one for each colour. BDTIPCTA alone separates them, so
        // the first is limited to the accounts that are not analytic.
        if (m_op.ckDestacaAnalitica) {
            c.visibleIf = QStringLiteral("BDTIPCTA <> 1");
            ReportObject &a = texto(b, 0, 0, kConta, QStringLiteral("[BDCTALON + ' - ' + BDNOMCTA]"));
            a.boldIf = negrito;
            a.color = kAnalitica;
            a.visibleIf = QStringLiteral("BDTIPCTA = 1");
        }
        for (int i = 0; i < m_visiveis; ++i) {
            ReportObject &o = texto(b, kConta + i * m_largura, 0, m_largura, saldoTexto(campo(m_centros.at(i).first)),
                                    Qt::AlignRight);
            o.boldIf = negrito;
            o.format.kind = ReportFormat::Text;
        }
        ReportObject &t = texto(b, m_xTotal, 0, kTotal, saldoTexto(somaLinha()), Qt::AlignRight);
        t.boldIf = negrito;
        t.format.kind = ReportFormat::Text;
    }

    void sumario()
    {
        ReportBand &b = m_def.summary;
        b.height = kLinha + 2;
        b.add(ReportObject::lineObject(QPointF(0, 0.6), QPointF(m_w, 0.6), 0.3));
        texto(b, 0, 1.2, kConta, QStringLiteral("Total geral"), Qt::AlignLeft, true);
        // Every centre's sum is collected, but only those with a printed column are drawn. The
        // last cell adds them all and so agrees with the total column of the rows above.
        QStringList todos;
        for (int i = 0; i < int(m_centros.size()); ++i) {
            const QString s = somaAnaliticasPivo(campo(m_centros.at(i).first));
            todos << s;
            if (i < m_visiveis)
                texto(b, kConta + i * m_largura, 1.2, m_largura, saldoTexto(s), Qt::AlignRight, true).format.kind =
                    ReportFormat::Text;
        }
        texto(b, m_xTotal, 1.2, kTotal, saldoTexto(todos.isEmpty() ? QStringLiteral("0") : todos.join(u'+')),
              Qt::AlignRight, true)
            .format.kind = ReportFormat::Text;
    }

    void exportacao()
    {
        auto col = [this](const QString &titulo, const QString &t, Qt::Alignment a, ReportFormat f = {}) {
            ReportColumn c;
            c.title = titulo;
            c.text = t;
            c.alignment = a;
            c.format = f;
            m_def.columns.push_back(c);
        };
        col(QStringLiteral("Conta"), QStringLiteral("[BDCODCTA]"), Qt::AlignRight, codigo());
        col(QStringLiteral("Classificação"), QStringLiteral("[BDCTALON]"), Qt::AlignLeft);
        col(QStringLiteral("Nome da conta"), QStringLiteral("[BDNOMCTA]"), Qt::AlignLeft);
        // Every centre is exported, with its signed balance: a credit stays negative in a single
        // column, unlike the ordinary layout with its separate D/C column.
        for (const auto &c : m_centros)
            col(c.second, QStringLiteral("[%1]").arg(campo(c.first)), Qt::AlignRight, valor(false));
        col(QStringLiteral("Total"), QStringLiteral("[%1]").arg(somaLinha()), Qt::AlignRight, valor(false));
    }

    static constexpr qreal kConta = 72;
    static constexpr qreal kTotal = 28;
    static constexpr qreal kMinimo = 22;

    OpcoesBalancete m_op;
    const FontesModeloBalancete &m_f;
    ReportDefinition m_def;
    qreal m_w = 0;
    QList<QPair<int, QString>> m_centros;
    qreal m_largura = 0;
    int m_visiveis = 0;
    qreal m_xTotal = 0;
};

// Here modeloCC 0 means no cost-centre detail at all, although in the options index 0 is itself a
// model. Only values above 0 switch ckCC on.
ReportDefinition padrao(int modeloCC, bool mensal)
{
    OpcoesBalancete op;
    op.ckCC = modeloCC > 0;
    op.rgModeloCC = modeloCC;
    op.ckBalanceteMensal = mensal;
    return ModeloBalancete(op);
}

} // namespace

// --- public ---------------------------------------------------------------------------------------------------------

ReportDefinition ModeloBalancete(const OpcoesBalancete &opcoes, const FontesModeloBalancete &fontes)
{
    // The monthly pass takes precedence: the column layout has no month column, so a monthly run
    // uses the ordinary builder even when cost centres by column are chosen.
    if (opcoes.ckCC && opcoes.rgModeloCC == 2 && !opcoes.ckBalanceteMensal)
        return MontadorColunas(opcoes, fontes).monta();
    return MontadorNormal(opcoes, fontes).monta();
}

QList<QPair<int, QString>> CentrosCustoDoPivo(ClientDataSet &pivo)
{
    // Captions from QTDECC ("10 - Vendas,20 - Obras") of the first row.
    std::map<int, QString> nomes;
    if (pivo.Active() && !pivo.IsEmpty()) {
        if (const auto f = pivo.FindField(u"QTDECC")) {
            // The cursor is put back afterwards, because the caller may be in the middle of the
            // rows. Only the first row is read for the captions.
            const qint64 marca = pivo.GetBookmark();
            pivo.First();
            const QStringList itens = f->AsString().split(u',', Qt::SkipEmptyParts);
            for (const QString &item : itens) {
                bool ok = false;
                // The code is the part before the first " - ", while the whole item is kept as the
                // caption: "10 - Vendas" gives code 10 with caption "10 - Vendas". Items that do
                // not start with a number are ignored.
                const int cod = item.section(QStringLiteral(" - "), 0, 0).trimmed().toInt(&ok);
                if (ok)
                    nomes[cod] = item.trimmed();
            }
            pivo.GotoBookmark(marca);
        }
    }
    static const QRegularExpression re(QStringLiteral("^bdSALATU_(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    QList<QPair<int, QString>> centros;
    // The centres come from the field definitions, and the captions only dress them. A code with
    // no caption shows its number, and a caption with no matching field is dropped.
    for (const FieldDef &d : pivo.FieldDefs()) {
        const auto m = re.match(d.name);
        if (!m.hasMatch())
            continue;
        const int cod = m.captured(1).toInt();
        const auto it = nomes.find(cod);
        centros.append({cod, it != nomes.end() ? it->second : QString::number(cod)});
    }
    // Sorted by number, so 2 comes before 10, whatever the order of the fields in the dataset.
    std::sort(centros.begin(), centros.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return centros;
}

QString DeclaracaoLinhasCentroCusto()
{
    // Must agree in name, order and types with the calls written in linhasCentroCusto. The dataset
    // and rgImpContaCC are not part of it, so whoever binds the function to the report has to
    // supply them.
    return QStringLiteral("function LinhasCentroCusto(Empresa: Integer; Conta: Integer; Coluna: String): String");
}

QString LinhasCentroCusto(ClientDataSet *detalhe, int empresa, int conta, const QString &coluna, int rgImpContaCC)
{
    if (!detalhe || !detalhe->Active())
        return QString();
    // A cursor of our own: the detail follows the main rows' cursor, and the
    // report reads them without moving it.
    ClientDataSet cursor;
    cursor.CloneCursor(*detalhe, false);
    // "DC:BDMOVIMENTO" is split into the request for letters and the field BDMOVIMENTO; without
    // the prefix the text is the field name itself.
    const bool dc = coluna.startsWith(QStringLiteral("DC:"), Qt::CaseInsensitive);
    const QString campo = dc ? coluna.mid(3) : coluna;
    const bool nome = campo.compare(QStringLiteral("BDNOMTPCC"), Qt::CaseInsensitive) == 0;
    // An unknown column gives an empty text before any row is read. The name column is exempt
    // because it is put together from several fields.
    if (!nome && !cursor.FindField(campo))
        return QString();
    QStringList linhas;
    // Goes through all the detail rows at each call, and the report makes nine calls for each
    // analytic account, so the cost grows with accounts times detail rows.
    for (cursor.First(); !cursor.EOF(); cursor.Next()) {
        if (cursor.FN("BDCODEMPFILIAL").AsInteger() != empresa || cursor.FN("BDCODCTA").AsInteger() != conta)
            continue;
        // Keeps analytic rows only, but accepts every row when the dataset does not have the
        // field.
        if (const auto t = cursor.FindField(u"BDTIPCTA"); t && t->AsInteger() != 1)
            continue;
        if (nome) {
            const QString cod = cursor.FN("BDCODTPCC").AsString();
            const auto lon = cursor.FindField(u"BDTPCCLON");
            const QString cls = lon ? lon->AsString() : QString();
            const QString n = cursor.FN("BDNOMTPCC").AsString();
            // Code 0 is tested before the label choice, so entries without a centre get the same
            // wording under every setting.
            if (cursor.FN("BDCODTPCC").AsInteger() == 0)
                linhas << QStringLiteral("Sem centro de custo");
            else if (rgImpContaCC == 1)
                linhas << cls + QStringLiteral(" - ") + n;
            else if (rgImpContaCC == 2)
                linhas << cod + QStringLiteral(" - ") + cls + QStringLiteral(" - ") + n;
            else if (rgImpContaCC == 3)
                linhas << n;
            else
                linhas << cod + QStringLiteral(" - ") + n;
            continue;
        }
        const Currency v = cursor.FN(campo).AsCurrency();
        const bool saldo = campo.compare(QStringLiteral("BDSALDO_DEB"), Qt::CaseInsensitive) != 0 &&
                           campo.compare(QStringLiteral("BDSALDO_CRE"), Qt::CaseInsensitive) != 0;
        // A line is added even when it is empty, which keeps the columns level. Movements of 50,
        // -30 and 0 give the amounts "50,00", "30,00" and an empty line, and the letters D, C and
        // an empty line. Skipping the zero would shift everything below it against the names.
        if (dc)
            linhas << textoLado(v);
        else
            linhas << (saldo ? textoValor(v) : (v.isZero() ? QString() : formatAmountBr(v)));
    }
    return linhas.join(u'\n');
}

void registraRelatoriosBalancete()
{
    // Each entry stores a function and not a finished definition, so every request gets a new one
    // built from default options. The three names are the ones the builders put into their
    // definitions.
    RegistraModeloZorvanta(QString::fromLatin1(kRelBalanceteNormal), [] { return padrao(0, false); });
    RegistraModeloZorvanta(QString::fromLatin1(kRelBalanceteCCColuna), [] { return padrao(2, false); });
    RegistraModeloZorvanta(QString::fromLatin1(kRelBalanceteMensal), [] { return padrao(0, true); });
}

void removeRelatoriosBalancete()
{
    // Must list the same names as registraRelatoriosBalancete; one added there and not here would
    // stay registered.
    RemoveModeloZorvanta(QString::fromLatin1(kRelBalanceteNormal));
    RemoveModeloZorvanta(QString::fromLatin1(kRelBalanceteCCColuna));
    RemoveModeloZorvanta(QString::fromLatin1(kRelBalanceteMensal));
}

} // namespace zorv
