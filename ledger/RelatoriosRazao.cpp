#include "ledger/RelatoriosRazao.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "module/RelatoriosZorvanta.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace zorv {

namespace {

// --- helpers --------------------------------------------------------------------------------------------------

const QColor kCinzaTitulo(0xE3, 0xE7, 0xEC);
const QColor kCinzaConta(0xF0, 0xF2, 0xF5);
const QColor kCinzaTexto(0x50, 0x57, 0x60);
const QColor kZebra(0xF3, 0xF5, 0xF8);

constexpr qreal kLinha = 4.0;       // detail line, mm
constexpr qreal kFonteDetalhe = 7;
constexpr qreal kTopoTexto = 0.55;  // where a centred line of the detail font starts in kLinha
// Amount columns, mm. "9.999.999.999.999,99" takes 27.5 mm at the detail's
// 7 pt and 32.7 mm in the 7.5 pt bold of the totals; the engine draws a
// text up to 30% smaller before it cuts it, so 24 mm (23 mm of room inside
// the padding) keeps the bold total whole, and 26 mm shrinks a detail's
// amount only a little (to 91%) while leaving the history its room.
constexpr qreal kValorPreferido = 26;
constexpr qreal kValorMinimo = 24;
// The history keeps this much while the amounts narrow, and at least the
// second figure when every optional column is laid out.
constexpr qreal kHistoricoMinimo = 40;
constexpr qreal kHistoricoMinimoAbsoluto = 24;

// "a and b" of two conditions, either of which may be empty (always true).
QString e(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return QStringLiteral("(%1) and (%2)").arg(a, b);
}

// The condition of an option: empty when it is on for sure, the screen's box
// when unset. (Options that are off never reach here: their objects are not
// laid out.)
QString pelaTela(const std::optional<bool> &opcao, const char *caixa)
{
    return opcao.has_value() ? QString() : QString::fromLatin1(caixa);
}

bool laidOut(const std::optional<bool> &opcao) { return opcao.value_or(true); }

// The absolute value of a balance field and the side it stands on: a
// balance "as the account's nature reads it" is positive on the nature's
// side (credit for groups 1 to 3). `invertido` reads it from the other side.
QString valorAbsoluto(const QString &campo) { return QStringLiteral("IIF(%1 < 0, -%1, %1)").arg(campo); }

QString letraSaldo(const QString &campo, bool invertido)
{
    const QString credora = QStringLiteral("(BDGRUPOCONTA >= 1) and (BDGRUPOCONTA <= 3)");
    const char *d = invertido ? "'C'" : "'D'";
    const char *c = invertido ? "'D'" : "'C'";
    return QStringLiteral("IIF(%1 = 0, '', IIF(%2, IIF(%1 > 0, %4, %3), IIF(%1 > 0, %3, %4)))")
        .arg(campo, credora, QLatin1String(d), QLatin1String(c));
}

ReportFormat valor(bool brancoQuandoZero)
{
    ReportFormat f = ReportFormat::number(2);
    f.blankWhenZero = brancoQuandoZero;
    return f;
}

ReportFormat codigo()
{
    ReportFormat f = ReportFormat::number(0, false);
    f.blankWhenZero = true;
    return f;
}

// What distinguishes the models.
struct Perfil {
    int modelo = mrNormal;
    bool caixa = false;          // cash book: entries and payments, month totals always
    bool invertido = false;      // debit and credit read from the other side
    bool simplificado = false;
    bool diario = false;         // grouped by day, the date in the day's header
    bool contaNaLinha = false;   // "Conta": the account on every line, no ledger header
    bool auditoria = false;
    bool paisagem = false;
};

Perfil perfil(int modelo)
{
    Perfil p;
    p.modelo = modelo;
    switch (modelo) {
    case mrSimplificado: p.simplificado = true; break;
    case mrDiario: p.diario = true; break;
    case mrLivroCaixa: p.caixa = true; break;
    case mrLivroCaixaInvertido: p.caixa = p.invertido = true; break;
    case mrConta: p.contaNaLinha = p.paisagem = true; break;
    case mrAuditoria: p.auditoria = true; break;
    case mrLivroCaixaRural: p.caixa = true; break;
    default: p.modelo = mrNormal; break;
    }
    return p;
}

// One column of the detail line.
struct Coluna {
    QString titulo;              // template of the column title
    qreal largura = 0;           // mm; 0 for the history, which takes what is left
    QString texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    ReportFormat formato;
    QString visivel;             // condition, besides being laid out
    QString tela;                // the part of it that the screen's box decides (the title's condition)
    QString nome, tag;
    bool historico = false;
    bool negritoAbertura = false;
    qreal padding = 0.5;         // mm inside the column, left and right
    qreal x = 0;
};

Coluna col(const QString &titulo, qreal largura, const QString &texto, Qt::Alignment alinhamento,
           const ReportFormat &formato, const QString &visivel, const QString &nome, const QString &tag)
{
    Coluna c;
    c.titulo = titulo;
    c.largura = largura;
    c.texto = texto;
    c.alinhamento = alinhamento;
    c.formato = formato;
    c.visivel = visivel;
    c.nome = nome;
    c.tag = tag;
    return c;
}

// A column that prints on the entry rows while the screen's box (when the
// condition is not empty) is checked; its title shows under the same box.
Coluna opcional(Coluna c, const QString &tela)
{
    c.visivel = e(QStringLiteral("BDORDSALDO = 1"), tela);
    c.tela = tela;
    return c;
}

// Where the amounts ended up, for the footers.
struct Posicoes {
    qreal xDebito = 0, wDebito = 0, xCredito = 0, wCredito = 0, xSaldo = 0, wSaldo = 0, xDC = 0, wDC = 0;
    qreal xHistorico = 0;
    QString unicoValor;          // condition under which the amounts are one column ("" never)
};

class Montador {
public:
    Montador(int modelo, const OpcoesModeloRazao &o) : m_p(perfil(modelo)), m_o(o)
    {
        m_def.name = QString::fromLatin1(NomeModeloRazao(m_p.modelo));
        m_def.title = QStringLiteral("[Titulo]");
        m_def.margins = QMarginsF(10, 10, 10, 10);
        if (m_p.paisagem)
            m_def.orientation = QPageLayout::Landscape;
        m_def.font = ReportDefinition::defaultFont(kFonteDetalhe);
        m_w = m_def.bodyWidthMm();
        // Model rules: what the screen fixes for each model, fixed here too.
        if (m_p.simplificado) {
            m_o.lote = m_o.documento = m_o.contrapartida = m_o.filial = m_o.centroCusto = false;
            m_o.contaTitulo = m_o.quebrarComplemento = false;
            m_o.debitoCredito = true;
        }
        if (m_p.caixa) {
            m_o.lote = m_o.filial = m_o.centroCusto = false;
            m_o.debitoCredito = true;
            m_o.totalMes = true;
        }
        if (m_p.modelo == mrLivroCaixaRural)
            m_o.contaTitulo = m_o.contrapartida = false;
        if (m_p.auditoria) {
            m_o.chave = m_o.transacao = m_o.lote = m_o.documento = m_o.filial = false;
            m_o.contaTitulo = false;
            m_o.contrapartida = m_o.debitoCredito = m_o.centroCusto = true;
        }
        if (m_p.contaNaLinha) {
            m_o.contaTitulo = false;
            m_o.quebraPaginaMes = m_o.quebraPaginaDia = false;
            m_o.totalDia = m_o.totalMes = m_o.totalAno = false;
            m_o.debitoCredito = true;
        }
        if (m_p.diario)
            m_o.totalDia = true;
    }

    ReportDefinition monta()
    {
        colunas();
        cabecalhoPagina();
        cabecalhoColunas();
        detalhe();
        grupos();
        sumario();
        rodapePagina();
        termos();
        exportacao();
        return std::move(m_def);
    }

private:
    QString tituloDebito() const
    {
        return m_p.caixa ? QStringLiteral("Entradas") : QStringLiteral("Débito");
    }
    QString tituloCredito() const { return m_p.caixa ? QStringLiteral("Saídas") : QStringLiteral("Crédito"); }
    QString campoDebito() const { return m_p.invertido ? QStringLiteral("BDCREDITO") : QStringLiteral("BDDEBITO"); }
    QString campoCredito() const { return m_p.invertido ? QStringLiteral("BDDEBITO") : QStringLiteral("BDCREDITO"); }

    // The account as rgImpCta asks: code, classification or both, then the name.
    static QString rotuloConta()
    {
        return QStringLiteral("IIF(rgImpCta = 1, BDCLASSIFICACAO, IIF(rgImpCta = 2, IntToStr(BDCONTA) + ' - ' + "
                              "BDCLASSIFICACAO, IntToStr(BDCONTA))) + ' - ' + BDNOME_CONTA");
    }

    void colunas()
    {
        const QString lancamento = QStringLiteral("BDORDSALDO = 1");
        auto add = [this](Coluna c) { m_cols.push_back(std::move(c)); };

        if (m_p.contaNaLinha) {
            add(col(QStringLiteral("Conta"), 12, QStringLiteral("[BDCONTA]"), Qt::AlignRight, codigo(), {}, {}, {}));
            add(col(QStringLiteral("Classificação"), 24, QStringLiteral("[BDCLASSIFICACAO]"), Qt::AlignLeft, {}, {}, {}, {}));
            add(col(QStringLiteral("Nome da conta"), 46, QStringLiteral("[BDNOME_CONTA]"), Qt::AlignLeft, {}, {}, {}, {}));
        }
        if (!m_p.diario)
            add(col(QStringLiteral("Data"), 15, QStringLiteral("[BDDATA]"), Qt::AlignHCenter, {}, lancamento, {}, {}));

        // The key, or the transaction instead of it.
        if (laidOut(m_o.chave) || laidOut(m_o.transacao)) {
            Coluna c;
            c.largura = 14;
            c.alinhamento = Qt::AlignRight;
            c.formato = codigo();
            c.nome = QStringLiteral("mmColChave");
            c.tag = QStringLiteral("[BDCODEMP]|[BDEMPRESA]|0|[BDCHAVE]|[BDCHAVEONLINE]");
            if (m_o.transacao == true) {
                c.titulo = QStringLiteral("Transação");
                c.texto = QStringLiteral("[BDTRANSACAO]");
            } else if (!m_o.transacao.has_value()) {
                c.titulo = QStringLiteral("[IIF(ckTransacao, 'Transação', 'Chave')]");
                c.texto = QStringLiteral("[IIF(ckTransacao, BDTRANSACAO, BDCHAVE)]");
            } else {
                c.titulo = QStringLiteral("Chave");
                c.texto = QStringLiteral("[BDCHAVE]");
            }
            QString quando;
            if (!m_o.chave.has_value() || !m_o.transacao.has_value()) {
                const QString ch = m_o.chave.has_value() ? (*m_o.chave ? QStringLiteral("True") : QStringLiteral("False"))
                                                         : QStringLiteral("ckChave");
                const QString tr = m_o.transacao.has_value()
                                       ? (*m_o.transacao ? QStringLiteral("True") : QStringLiteral("False"))
                                       : QStringLiteral("ckTransacao");
                quando = QStringLiteral("(%1) or (%2)").arg(ch, tr);
            }
            c.visivel = e(lancamento, quando);
            c.tela = quando;
            add(c);
        }
        if (laidOut(m_o.lote))
            add(opcional(col(QStringLiteral("Lote"), 10, QStringLiteral("[BDLOTE]"), Qt::AlignLeft, {}, {}, {}, {}),
                         pelaTela(m_o.lote, "ckLote")));
        if (laidOut(m_o.documento))
            add(opcional(col(QStringLiteral("Nº doc."), 16, QStringLiteral("[BDDCTO]"), Qt::AlignLeft, {}, {},
                             QStringLiteral("mmColDoc"),
                             QStringLiteral("[BDEMPRESA]|[BDCHAVE]|[BDDATA]|[IIF(Trim(BDCHAVEONLINE) = '', '0', "
                                            "BDCHAVEONLINE)]")),
                         pelaTela(m_o.documento, "ckNumDoc")));
        if (laidOut(m_o.filial))
            add(opcional(col(QStringLiteral("Filial"), 9, QStringLiteral("[BDEMPRESA]"), Qt::AlignRight, codigo(), {},
                             {}, {}),
                         pelaTela(m_o.filial, "ckMostrarFilial")));
        if (laidOut(m_o.contrapartida))
            add(opcional(col(QStringLiteral("Contrap."), 13, QStringLiteral("[BDCONTRA]"), Qt::AlignRight, codigo(), {},
                             {}, {}),
                         pelaTela(m_o.contrapartida, "ckContra")));
        {
            Coluna h;
            h.titulo = QStringLiteral("Histórico");
            h.texto = QStringLiteral("[BDHISTCOMPL]");
            h.historico = true;
            h.negritoAbertura = true;
            add(h);
        }
        if (laidOut(m_o.centroCusto)) {
            const QString cc = QStringLiteral("GetImpCC100(BDEMPRESA, BDCHAVE, BDCODTPCC, BDDEBCRE)");
            add(opcional(col(QStringLiteral("C. custo"), 12, QStringLiteral("[IIF(%1 = '0', '', %1)]").arg(cc),
                             Qt::AlignRight, {}, {}, {}, {}),
                         pelaTela(m_o.centroCusto, "ckMostraCC")));
        }
        m_iDebito = int(m_cols.size());
        // The amounts take what the line can give them, between the room of
        // the largest amount at the detail's font and the least that keeps
        // a bold total of it whole (see kValorMinimo).
        qreal outros = 5;   // the D/C column
        for (const Coluna &c : m_cols)
            outros += c.largura;
        // Debit and credit keep their own columns even when the lines print
        // one amount with its side: the totals print both sums.
        const qreal largValor =
            std::clamp<qreal>((m_w - outros - kHistoricoMinimo) / 3, kValorMinimo, kValorPreferido);
        const qreal largDebCre = largValor;
        add(col(tituloDebito(), largDebCre, QStringLiteral("[%1]").arg(campoDebito()), Qt::AlignRight, valor(true), {}, {},
                {}));
        add(col(tituloCredito(), largDebCre, QStringLiteral("[%1]").arg(campoCredito()), Qt::AlignRight, valor(true), {},
                {}, {}));
        add(col(QStringLiteral("Saldo"), largValor, QStringLiteral("[%1]").arg(valorAbsoluto(QStringLiteral("BDSALDO"))),
             Qt::AlignRight, valor(false), {}, {}, {}));
        add(col(QString(), 5, QStringLiteral("[%1]").arg(letraSaldo(QStringLiteral("BDSALDO"), m_p.invertido)),
             Qt::AlignLeft, {}, {}, {}, {}));

        // Debit and credit in two columns, or one amount with its side.
        if (!m_o.debitoCredito.has_value())
            m_pos.unicoValor = QStringLiteral("not ckColDebCre");
        else if (!*m_o.debitoCredito)
            m_pos.unicoValor = QStringLiteral("True");

        qreal fixo = 0;
        for (const Coluna &c : m_cols)
            fixo += c.largura;
        qreal x = 0;
        for (Coluna &c : m_cols) {
            // Codes aligned right stand clear of the text that follows them;
            // the key's column keeps less, so its "Transação" title fits whole.
            if (c.alinhamento == Qt::AlignRight && c.largura < 20)
                c.padding = c.nome == QLatin1String("mmColChave") ? 1 : 2;
            if (c.historico)
                c.largura = std::max<qreal>(kHistoricoMinimoAbsoluto, m_w - fixo);
            c.x = x;
            x += c.largura;
        }
        const Coluna &deb = m_cols[std::size_t(m_iDebito)];
        const Coluna &cre = m_cols[std::size_t(m_iDebito) + 1];
        const Coluna &sal = m_cols[std::size_t(m_iDebito) + 2];
        const Coluna &dc = m_cols[std::size_t(m_iDebito) + 3];
        m_pos.xDebito = deb.x;
        m_pos.wDebito = deb.largura;
        m_pos.xCredito = cre.x;
        m_pos.wCredito = cre.largura;
        m_pos.xSaldo = sal.x;
        m_pos.wSaldo = sal.largura;
        m_pos.xDC = dc.x;
        m_pos.wDC = dc.largura;
        for (const Coluna &c : m_cols)
            if (c.historico)
                m_pos.xHistorico = c.x;
        if (!m_pos.unicoValor.isEmpty()) {
            const QString duas = m_pos.unicoValor == QLatin1String("True") ? QStringLiteral("False")
                                                                          : QStringLiteral("ckColDebCre");
            m_cols[std::size_t(m_iDebito)].visivel = duas;
            m_cols[std::size_t(m_iDebito) + 1].visivel = duas;
        }
    }

    void cabecalhoPagina()
    {
        ReportBand &b = m_def.pageHeader;
        b.height = 20;
        // The book counts its pages before the page's number is read.
        b.addText(QRectF(0, 0, 0.1, 0.1), QStringLiteral("[AddNrPagImp(Page)]")).name = QStringLiteral("mmNrPagImp");
        b.addText(QRectF(0, 0, m_w - 50, 5), QStringLiteral("[NomeEmpresa]")).font = ReportDefinition::defaultFont(9, true);
        b.addText(QRectF(m_w - 50, 0, 50, 5), QStringLiteral("[IIF(Folha, 'Folha ' + IntToStr(getPagImp), getTextoPagina(Page))]"),
                  Qt::AlignRight | Qt::AlignVCenter)
            .font = ReportDefinition::defaultFont(8, true);
        ReportObject &cnpj = b.addText(QRectF(0, 5, m_w - 60, 4.5), QStringLiteral("CNPJ: [CNPJ]"));
        cnpj.font = ReportDefinition::defaultFont(7.5);
        cnpj.visibleIf = QStringLiteral("CNPJ <> ''");
        b.addText(QRectF(m_w - 60, 5, 60, 4.5), QStringLiteral("Emissão: [Date]"), Qt::AlignRight | Qt::AlignVCenter).font =
            ReportDefinition::defaultFont(7.5);
        b.addText(QRectF(0, 9.5, m_w, 6), QStringLiteral("[Titulo]"), Qt::AlignHCenter | Qt::AlignVCenter).font =
            ReportDefinition::defaultFont(11, true);
        ReportObject &per = b.addText(QRectF(0, 15.5, m_w / 2, 4), QStringLiteral("Período: [Periodo]"));
        per.font = ReportDefinition::defaultFont(7.5);
        per.visibleIf = QStringLiteral("Periodo <> ''");
        if (laidOut(m_o.transporte)) {
            ReportObject &t = b.addText(
                QRectF(m_w / 2, 15.5, m_w / 2, 4),
                QStringLiteral("Transporte - %1: [SUM(%3, 'RELATORIO')]   %2: [SUM(%4, 'RELATORIO')]")
                    .arg(tituloDebito(), tituloCredito(), campoDebito(), campoCredito()),
                Qt::AlignRight | Qt::AlignVCenter);
            t.font = ReportDefinition::defaultFont(7.5, true);
            t.format = valor(false);
            t.visibleIf = e(pelaTela(m_o.transporte, "ckLinha"), QStringLiteral("Page > 1"));
        }
        b.add(ReportObject::lineObject(QPointF(0, 19.7), QPointF(m_w, 19.7), 0.4));
    }

    void cabecalhoColunas()
    {
        ReportBand &b = m_def.columnHeader;
        b.height = 5;
        ReportObject &fundo = b.add(ReportObject::rectangleObject(QRectF(0, 0.3, m_w, 4.4), 0, kCinzaTitulo));
        fundo.penWidth = 0;
        for (std::size_t i = 0; i < m_cols.size(); ++i) {
            const Coluna &c = m_cols[i];
            if (c.titulo.isEmpty())
                continue;
            ReportObject &t = b.addText(QRectF(c.x, 0.3, c.largura, 4.4), c.titulo, c.alinhamento | Qt::AlignVCenter);
            t.font = ReportDefinition::defaultFont(kFonteDetalhe, true);
            t.padding = c.padding;
            if (int(i) == m_iDebito || int(i) == m_iDebito + 1)
                t.visibleIf = c.visivel;   // the two amount titles give way to "Valor"
            else
                t.visibleIf = c.tela;      // no title over a column left empty
        }
        if (!m_pos.unicoValor.isEmpty()) {
            ReportObject &t = b.addText(QRectF(m_pos.xDebito, 0.3, m_pos.wDebito + m_pos.wCredito, 4.4),
                                        QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter);
            t.font = ReportDefinition::defaultFont(kFonteDetalhe, true);
            t.padding = 5.5;
            t.visibleIf = m_pos.unicoValor;
        }
        b.add(ReportObject::lineObject(QPointF(0, 4.8), QPointF(m_w, 4.8), 0.3));
    }

    void detalhe()
    {
        ReportBand &b = m_def.detail;
        b.height = kLinha;
        if (m_o.zebrado == true) {
            b.alternateFill = kZebra;
        } else if (!m_o.zebrado.has_value()) {
            ReportObject &z = b.add(ReportObject::rectangleObject(QRectF(0, 0, m_w, kLinha), 0, kZebra));
            z.penWidth = 0;
            z.stretchToBand = true;
            z.visibleIf = QStringLiteral("ckLinhasZebradas and (Line mod 2 = 0)");
        }
        for (const Coluna &c : m_cols) {
            if (c.historico) {
                historico(b, c);
                continue;
            }
            ReportObject &o = b.addText(QRectF(c.x, 0, c.largura, kLinha), c.texto, c.alinhamento | Qt::AlignVCenter);
            o.format = c.formato;
            o.visibleIf = c.visivel;
            o.name = c.nome;
            o.tag = c.tag;
            o.padding = c.padding;
        }
        if (!m_pos.unicoValor.isEmpty()) {
            ReportObject &v = b.addText(QRectF(m_pos.xDebito, 0, m_pos.wDebito + m_pos.wCredito - 5, kLinha),
                                        QStringLiteral("[IIF(BDDEBCRE = 0, %1, %2)]").arg(campoDebito(), campoCredito()),
                                        Qt::AlignRight | Qt::AlignVCenter);
            v.format = valor(true);
            v.visibleIf = e(m_pos.unicoValor, QStringLiteral("BDORDSALDO = 1"));
            ReportObject &l = b.addText(QRectF(m_pos.xCredito + m_pos.wCredito - 5, 0, 5, kLinha),
                                        m_p.invertido ? QStringLiteral("[IIF(BDDEBCRE = 0, 'C', 'D')]")
                                                      : QStringLiteral("[IIF(BDDEBCRE = 0, 'D', 'C')]"));
            l.visibleIf = v.visibleIf;
        }
    }

    // The history: one line cut at the column's edge, or wrapped onto as many
    // lines as it needs (ckQuebrarComplExtenso). The opening row reads
    // "Saldo anterior" in bold.
    void historico(ReportBand &b, const Coluna &c)
    {
        const QRectF r(c.x, 0, c.largura, kLinha);
        const QString abertura = QStringLiteral("BDORDSALDO = 0");
        if (laidOut(m_o.quebrarComplemento)) {
            // Its first line on the baseline of the single-line columns.
            ReportObject &o = b.addText(QRectF(c.x, kTopoTexto, c.largura, kLinha - kTopoTexto), c.texto,
                                        Qt::AlignLeft | Qt::AlignTop);
            o.wordWrap = true;
            o.canGrow = true;
            o.boldIf = abertura;
            o.visibleIf = pelaTela(m_o.quebrarComplemento, "ckQuebrarComplExtenso");
        }
        if (!m_o.quebrarComplemento.value_or(false)) {
            ReportObject &o = b.addText(r, c.texto, Qt::AlignLeft | Qt::AlignVCenter);
            o.boldIf = abertura;
            if (!m_o.quebrarComplemento.has_value())
                o.visibleIf = QStringLiteral("not ckQuebrarComplExtenso");
        }
    }

    // The ledger's header: its account (and what the ledger is split by) and,
    // on a continued page, the balance brought forward.
    ReportBand cabecalhoConta() const
    {
        ReportBand b;
        b.height = 6.5;
        ReportObject &fundo = b.add(ReportObject::rectangleObject(QRectF(0, 1.5, m_w, 4.8), 0, kCinzaConta));
        fundo.penWidth = 0;
        ReportObject &conta = b.addText(QRectF(0, 1.5, m_w - 70, 4.8), QStringLiteral("Conta: [%1]").arg(rotuloConta()));
        conta.font = ReportDefinition::defaultFont(8, true);
        ReportObject &transp = b.addText(
            QRectF(m_w - 70, 1.5, 70, 4.8),
            QStringLiteral("[IIF(BDORDSALDO = 1, 'Saldo anterior: ' + FormatFloat('#,##0.00', %1) + ' ' + %2, '')]")
                .arg(valorAbsoluto(QStringLiteral("BDSALDOANTERIOR")),
                     letraSaldo(QStringLiteral("BDSALDOANTERIOR"), m_p.invertido)),
            Qt::AlignRight | Qt::AlignVCenter);
        transp.font = ReportDefinition::defaultFont(7.5, true);
        // What else the ledger is split by, one line each, only when it is.
        const QString doc = m_o.documentoParticipante.has_value()
                                ? (*m_o.documentoParticipante ? QStringLiteral("True") : QStringLiteral("False"))
                                : QStringLiteral("IIF(ckCNPJParticipante, True, ckCPFCNPJParticipante)");
        const QString nl = QStringLiteral("'\n'");
        const QString detalhes =
            QStringLiteral("IIF(BDCOD_TERCEIRO_CONTA > 0, 'Participante: ' + IntToStr(BDCOD_TERCEIRO_CONTA) + ' - ' + "
                           "BDNOME_TERCEIRO + IIF((%1) and (BDCNPJPART <> ''), ' - CNPJ/CPF: ' + BDCNPJPART, '') + %2, '')"
                           " + IIF(BDCODTPCC > 0, 'Centro de custo: ' + IntToStr(BDCODTPCC) + %2, '')"
                           " + IIF(BDEMPREENDIMENTO > 0, 'Empreendimento: ' + IntToStr(BDEMPREENDIMENTO) + "
                           "IIF(BDUNIDIMOB > 0, '   Unidade imobiliária: ' + IntToStr(BDUNIDIMOB), '') + %2, '')"
                           " + IIF(ckDetalharFilial, 'Filial: ' + IntToStr(BDCODEMP) + %2, '')")
                .arg(doc, nl);
        ReportObject &d = b.addText(QRectF(2, 6.4, m_w - 2, 0.1), QStringLiteral("[Trim(%1)]").arg(detalhes),
                                    Qt::AlignLeft | Qt::AlignTop);
        d.font = ReportDefinition::defaultFont(7.5, true);
        d.wordWrap = true;
        d.canGrow = true;
        // An empty text would still take a line.
        d.visibleIf = QStringLiteral("(BDCOD_TERCEIRO_CONTA > 0) or (BDCODTPCC > 0) or (BDEMPREENDIMENTO > 0) or "
                                     "IIF(ckDetalharFilial, True, False)");
        return b;
    }

    // The title accounts above the account, highest first.
    ReportBand cabecalhoTitulos() const
    {
        ReportBand b;
        b.height = 0;
        ReportObject &t = b.addText(QRectF(0, 0.3, m_w, 0.1), QStringLiteral("[GetTituloConta(BDCONTA)]"),
                                    Qt::AlignLeft | Qt::AlignTop);
        t.font = ReportDefinition::defaultFont(7.5);
        t.color = kCinzaTexto;
        t.wordWrap = true;
        t.canGrow = true;
        // An account at the top has no titles, and an empty text would still
        // take a line. The screen keeps the last answer, so asking twice
        // costs nothing.
        t.visibleIf = e(pelaTela(m_o.contaTitulo, "ckMostraContaTitulo"), QStringLiteral("GetTituloConta(BDCONTA) <> ''"));
        return b;
    }

    // The date line of the daily ledger.
    ReportBand cabecalhoDia() const
    {
        ReportBand b;
        b.height = 4.5;
        ReportObject &d = b.addText(QRectF(0, 0.3, m_w, 4), QStringLiteral("[FormatDateTime('dd/mm/yyyy - dddd', BDDATA)]"));
        d.font = ReportDefinition::defaultFont(7.5, true);
        d.frame = ReportFrame::bottomLine(0.1);
        d.frame.color = QColor(0xB0, 0xB6, 0xBE);
        return b;
    }

    // A band placed under another.
    static void empilha(ReportBand &em, const ReportBand &sob)
    {
        const qreal y0 = em.height;
        for (ReportObject o : sob.objects) {
            o.rect.translate(0, y0);
            em.objects.push_back(std::move(o));
        }
        em.height += sob.height;
    }

    // A totals line: label, the debits and credits of the scope and the
    // balance after its last row.
    ReportBand totais(const QString &rotulo, const QString &quando, bool saldo, bool destaque) const
    {
        ReportBand b;
        b.height = 4.5;
        b.visibleIf = quando;
        const qreal fonteT = destaque ? 7.5 : kFonteDetalhe;
        b.add(ReportObject::lineObject(QPointF(m_pos.xDebito, 0.25), QPointF(m_w, 0.25), destaque ? 0.3 : 0.15))
            .penColor = destaque ? Qt::black : QColor(0x90, 0x96, 0x9E);
        ReportObject &r = b.addText(QRectF(m_pos.xHistorico, 0.3, m_pos.xDebito - m_pos.xHistorico, 4), rotulo,
                                    Qt::AlignRight | Qt::AlignVCenter);
        r.font = ReportDefinition::defaultFont(fonteT, true);
        r.padding = 2;
        const QString sufixoD = m_p.invertido ? QStringLiteral("C") : QStringLiteral("D");
        const QString sufixoC = m_p.invertido ? QStringLiteral("D") : QStringLiteral("C");
        auto soma = [&](qreal x, qreal w, const QString &campo, const QString &letra) {
            QString texto = QStringLiteral("[SUM(%1)]").arg(campo);
            if (m_pos.unicoValor == QLatin1String("True"))
                texto += QLatin1Char(' ') + letra;
            else if (!m_pos.unicoValor.isEmpty())
                texto += QStringLiteral("[IIF(ckColDebCre, '', ' %1')]").arg(letra);
            ReportObject &o = b.addText(QRectF(x, 0.3, w, 4), texto, Qt::AlignRight | Qt::AlignVCenter);
            o.format = valor(false);
            o.font = ReportDefinition::defaultFont(fonteT, true);
        };
        soma(m_pos.xDebito, m_pos.wDebito, campoDebito(), sufixoD);
        soma(m_pos.xCredito, m_pos.wCredito, campoCredito(), sufixoC);
        if (saldo) {
            ReportObject &s = b.addText(QRectF(m_pos.xSaldo, 0.3, m_pos.wSaldo, 4),
                                        QStringLiteral("[%1]").arg(valorAbsoluto(QStringLiteral("BDSALDO"))),
                                        Qt::AlignRight | Qt::AlignVCenter);
            s.format = valor(false);
            s.font = ReportDefinition::defaultFont(fonteT, true);
            ReportObject &l = b.addText(QRectF(m_pos.xDC, 0.3, m_pos.wDC, 4),
                                        QStringLiteral("[%1]").arg(letraSaldo(QStringLiteral("BDSALDO"), m_p.invertido)));
            l.font = ReportDefinition::defaultFont(fonteT, true);
        }
        return b;
    }

    void grupos()
    {
        // A period total only for a scope that holds entries (the opening
        // row alone makes no day, month or year).
        const QString comLancamentos = QStringLiteral("SUM(BDORDSALDO) > 0");
        const bool titulos = laidOut(m_o.contaTitulo);

        ReportGroup ledger;
        ledger.condition = QStringLiteral("BDORDEM");
        ledger.startNewPage = m_o.quebraPaginaConta;
        // Participant totals: each participant's ledger closes with its own
        // total, and the account with the total of all its participants.
        const bool porParticipante = m_o.totalParticipante.value_or(!m_o.totalParticipante.has_value());
        const QString participanteTela = pelaTela(m_o.totalParticipante, "ckTotalizarParticipante");
        const QString comParticipante = QStringLiteral("BDCOD_TERCEIRO_CONTA > 0");
        if (laidOut(m_o.totalConta)) {
            QString rotulo = m_p.contaNaLinha ? QStringLiteral("Total da conta [BDCLASSIFICACAO]")
                                              : QStringLiteral("Total da conta");
            if (porParticipante) {
                const QString participante = QStringLiteral("'Total do participante ' + IntToStr(BDCOD_TERCEIRO_CONTA) + "
                                                            "' - ' + BDNOME_TERCEIRO");
                const QString conta = m_p.contaNaLinha ? QStringLiteral("'Total da conta ' + BDCLASSIFICACAO")
                                                       : QStringLiteral("'Total da conta'");
                const QString quando = participanteTela.isEmpty() ? comParticipante : e(participanteTela, comParticipante);
                rotulo = QStringLiteral("[IIF(%1, %2, %3)]").arg(quando, participante, conta);
            }
            ledger.footer = totais(rotulo, pelaTela(m_o.totalConta, "cktotcta"), true, true);
        }
        if (titulos)
            ledger.header = cabecalhoTitulos();

        std::vector<ReportGroup> periodos;
        int grupoDaConta = -1;   // the period group that carries the account's header (page breaks)
        if (laidOut(m_o.totalAno)) {
            ReportGroup g;
            g.condition = QStringLiteral("BDREF div 100");
            g.footer = totais(QStringLiteral("Total do ano [BDREF div 100]"),
                              e(pelaTela(m_o.totalAno, "cktotano"), comLancamentos), true, false);
            periodos.push_back(std::move(g));
        }
        if (laidOut(m_o.totalMes) || m_o.quebraPaginaMes) {
            ReportGroup g;
            g.condition = QStringLiteral("BDREF");
            if (laidOut(m_o.totalMes))
                g.footer = totais(QStringLiteral("Total do mês [FormatDateTime('mm/yyyy', BDDATA)]"),
                                  e(pelaTela(m_o.totalMes, "cktotmes"), comLancamentos), true, false);
            g.startNewPage = m_o.quebraPaginaMes;
            if (m_o.quebraPaginaMes)
                grupoDaConta = int(periodos.size());
            periodos.push_back(std::move(g));
        }
        if (laidOut(m_o.totalDia) || m_o.quebraPaginaDia) {
            ReportGroup g;
            g.condition = QStringLiteral("BDDATA");
            if (laidOut(m_o.totalDia))
                g.footer = totais(QStringLiteral("Total do dia [FormatDateTime('dd/mm/yyyy', BDDATA)]"),
                                  e(pelaTela(m_o.totalDia, "cktotdia"), comLancamentos), true, false);
            g.startNewPage = m_o.quebraPaginaDia;
            if (m_o.quebraPaginaDia)
                grupoDaConta = int(periodos.size());
            if (m_p.diario)
                g.header = cabecalhoDia();
            periodos.push_back(std::move(g));
        }

        if (porParticipante) {
            ReportGroup contaToda;
            contaToda.condition = QStringLiteral("IntToStr(BDCODEMP) + '-' + IntToStr(BDCONTA)");
            contaToda.footer = totais(m_p.contaNaLinha ? QStringLiteral("Total da conta [BDCLASSIFICACAO]")
                                                       : QStringLiteral("Total da conta [BDCLASSIFICACAO]"),
                                      e(e(participanteTela, pelaTela(m_o.totalConta, "cktotcta")), comParticipante),
                                      false, true);
            m_def.groups.push_back(std::move(contaToda));
        }
        m_def.groups.push_back(std::move(ledger));
        if (!m_p.contaNaLinha) {
            if (grupoDaConta < 0) {
                // The account's header on a group of its own, so that the
                // title accounts above it are not repeated on continued pages.
                ReportGroup conta;
                conta.condition = QStringLiteral("BDORDEM");
                conta.header = cabecalhoConta();
                conta.reprintHeaderOnNewPage = true;
                m_def.groups.push_back(std::move(conta));
            } else {
                // Each page of a month (or day) starts with the account.
                ReportGroup &g = periodos[std::size_t(grupoDaConta)];
                ReportBand h = cabecalhoConta();
                empilha(h, g.header);
                g.header = std::move(h);
                g.reprintHeaderOnNewPage = true;
            }
        }
        for (ReportGroup &g : periodos)
            m_def.groups.push_back(std::move(g));
    }

    // The debits and credits of the whole report and the balance they leave:
    // the opening balances of every ledger (read on the debit side) plus the
    // debits less the credits, with its side.
    void sumario()
    {
        ReportBand t = totais(QStringLiteral("Total geral"), QString(), false, true);
        const QString credora = QStringLiteral("(BDGRUPOCONTA >= 1) and (BDGRUPOCONTA <= 3)");
        const QString saldo =
            QStringLiteral("(SUM(IIF(BDORDSALDO = 0, IIF(%1, -BDSALDO, BDSALDO), 0)) + SUM(BDDEBITO) - SUM(BDCREDITO))")
                .arg(credora);
        ReportObject &s = t.addText(QRectF(m_pos.xSaldo, 0.3, m_pos.wSaldo, 4),
                                    QStringLiteral("[IIF(%1 < 0, -%1, %1)]").arg(saldo), Qt::AlignRight | Qt::AlignVCenter);
        s.format = valor(false);
        s.font = ReportDefinition::defaultFont(7.5, true);
        ReportObject &l = t.addText(QRectF(m_pos.xDC, 0.3, m_pos.wDC, 4),
                                    QStringLiteral("[IIF(%1 = 0, '', IIF(%1 > 0, '%2', '%3'))]")
                                        .arg(saldo, QLatin1String(m_p.invertido ? "C" : "D"),
                                             QLatin1String(m_p.invertido ? "D" : "C")));
        l.font = ReportDefinition::defaultFont(7.5, true);
        t.height = 6;
        for (ReportObject &o : t.objects)
            o.rect.translate(0, 1.5);
        m_def.summary = std::move(t);
    }

    void rodapePagina()
    {
        ReportBand &b = m_def.pageFooter;
        b.height = 6;
        b.add(ReportObject::lineObject(QPointF(0, 0.6), QPointF(m_w, 0.6), 0.2));
        b.addText(QRectF(0, 1, 40, 5), QStringLiteral("Zorvanta Contábil")).font = ReportDefinition::defaultFont(6.5);
        if (laidOut(m_o.transporte)) {
            ReportObject &t = b.addText(
                QRectF(40, 1, m_w - 95, 5),
                QStringLiteral("A transportar - %1: [SUM(%3, 'RELATORIO')]   %2: [SUM(%4, 'RELATORIO')]")
                    .arg(tituloDebito(), tituloCredito(), campoDebito(), campoCredito()),
                Qt::AlignHCenter | Qt::AlignVCenter);
            t.font = ReportDefinition::defaultFont(7, true);
            t.format = valor(false);
            t.visibleIf = pelaTela(m_o.transporte, "ckLinha");
        }
        b.addText(QRectF(m_w - 55, 1, 55, 5), QStringLiteral("Emitido em [Date] às [Time]"), Qt::AlignRight | Qt::AlignVCenter)
            .font = ReportDefinition::defaultFont(6.5);
    }

    // The opening and closing terms of the book, each on a page of its own.
    void termos()
    {
        if (!m_o.termos)
            return;
        m_def.firstPage = termo(true);
        m_def.lastPage = termo(false);
    }

    ReportBand termo(bool abertura) const
    {
        const qreal h = m_def.paperSizeMm().height() - m_def.margins.top() - m_def.margins.bottom();
        ReportBand b;
        b.height = h;
        // The term pages are pages of the book: counted like the others.
        b.addText(QRectF(0, 0, 0.1, 0.1), QStringLiteral("[AddNrPagImp(Page)]")).name = QStringLiteral("mmNrPagImp");
        b.addText(QRectF(m_w - 50, 0, 50, 5), QStringLiteral("[IIF(Folha, 'Folha ', 'Página ')][getPagImp]"),
                  Qt::AlignRight | Qt::AlignVCenter)
            .font = ReportDefinition::defaultFont(8, true);
        ReportObject &t = b.addText(QRectF(0, h * 0.12, m_w, 10),
                                    abertura ? QStringLiteral("TERMO DE ABERTURA") : QStringLiteral("TERMO DE ENCERRAMENTO"),
                                    Qt::AlignHCenter | Qt::AlignVCenter);
        t.font = ReportDefinition::defaultFont(16, true);
        t.name = abertura ? QStringLiteral("mmTermoAbertura") : QStringLiteral("mmTermoEncerramento");
        ReportObject &p = b.addText(
            QRectF(15, h * 0.22, m_w - 30, 10),
            QStringLiteral("[GetTextoTermo(%1, getPagLivro(1), getPagLivro(TotalPages))]")
                .arg(abertura ? QStringLiteral("True") : QStringLiteral("False")),
            Qt::AlignLeft | Qt::AlignTop);
        p.font = ReportDefinition::defaultFont(11);
        p.wordWrap = true;
        p.canGrow = true;
        p.name = QStringLiteral("mmTextoTermo");
        b.addText(QRectF(15, h * 0.50, m_w - 30, 6),
                  abertura ? QStringLiteral("[TermoLocalAbertura]") : QStringLiteral("[TermoLocalEncerramento]"),
                  Qt::AlignRight | Qt::AlignVCenter)
            .font = ReportDefinition::defaultFont(10);
        // The signatures: the partner on the left, the accountant on the right.
        const qreal ya = h * 0.64, la = 75;
        auto assinatura = [&](qreal x, const QString &nome, const QString &funcao, const QString &extra) {
            b.add(ReportObject::lineObject(QPointF(x, ya), QPointF(x + la, ya), 0.3));
            ReportObject &n = b.addText(QRectF(x, ya + 1, la, 5), nome, Qt::AlignHCenter | Qt::AlignVCenter);
            n.font = ReportDefinition::defaultFont(9, true);
            b.addText(QRectF(x, ya + 6, la, 4.5), funcao, Qt::AlignHCenter | Qt::AlignVCenter).font =
                ReportDefinition::defaultFont(8.5);
            ReportObject &x2 = b.addText(QRectF(x, ya + 10.5, la, 9), extra, Qt::AlignHCenter | Qt::AlignTop);
            x2.font = ReportDefinition::defaultFont(8);
            x2.wordWrap = true;
        };
        assinatura(10, QStringLiteral("[TermoSocio]"), QStringLiteral("Sócio responsável"),
                   QStringLiteral("[TermoSocioDocumento][TermoEnderecoAssinatura]"));
        assinatura(m_w - 10 - la, QStringLiteral("[TermoContador]"), QStringLiteral("Contador"),
                   QStringLiteral("[TermoContadorCRC]"));
        // Room for the registry office's approval stamp.
        ReportObject &c = b.add(ReportObject::rectangleObject(QRectF(m_w / 2 - 55, h * 0.78, 110, h * 0.16), 0.3));
        c.visibleIf = QStringLiteral("ImprimirCarimbo");
        ReportObject &ct = b.addText(QRectF(m_w / 2 - 55, h * 0.78 + 1, 110, 5),
                                     QStringLiteral("Carimbo de homologação[IIF(TermoOrgao <> '', ' - ' + TermoOrgao, '')]"),
                                     Qt::AlignHCenter | Qt::AlignVCenter);
        ct.font = ReportDefinition::defaultFont(8);
        ct.color = kCinzaTexto;
        ct.visibleIf = QStringLiteral("ImprimirCarimbo");
        return b;
    }

    void exportacao()
    {
        struct Col {
            QString titulo, texto;
            Qt::Alignment alinhamento;
            ReportFormat formato;
        };
        const std::vector<Col> cols = {
            {QStringLiteral("Conta"), QStringLiteral("[BDCONTA]"), Qt::AlignRight, {}},
            {QStringLiteral("Classificação"), QStringLiteral("[BDCLASSIFICACAO]"), Qt::AlignLeft, {}},
            {QStringLiteral("Nome da conta"), QStringLiteral("[BDNOME_CONTA]"), Qt::AlignLeft, {}},
            {QStringLiteral("Participante"), QStringLiteral("[IIF(BDCOD_TERCEIRO_CONTA > 0, BDCOD_TERCEIRO_CONTA, '')]"),
             Qt::AlignRight, codigo()},
            {QStringLiteral("Nome do participante"), QStringLiteral("[BDNOME_TERCEIRO]"), Qt::AlignLeft, {}},
            {QStringLiteral("Data"), QStringLiteral("[BDDATA]"), Qt::AlignLeft, {}},
            {QStringLiteral("Chave"), QStringLiteral("[BDCHAVE]"), Qt::AlignRight, {}},
            {QStringLiteral("Lote"), QStringLiteral("[BDLOTE]"), Qt::AlignLeft, {}},
            {QStringLiteral("Documento"), QStringLiteral("[BDDCTO]"), Qt::AlignLeft, {}},
            {QStringLiteral("Contrapartida"), QStringLiteral("[IIF(BDCONTRA > 0, BDCONTRA, '')]"), Qt::AlignRight, codigo()},
            {QStringLiteral("Histórico"), QStringLiteral("[BDHISTCOMPL]"), Qt::AlignLeft, {}},
            {tituloDebito(), QStringLiteral("[%1]").arg(campoDebito()), Qt::AlignRight, valor(true)},
            {tituloCredito(), QStringLiteral("[%1]").arg(campoCredito()), Qt::AlignRight, valor(true)},
            {QStringLiteral("Saldo"), QStringLiteral("[%1]").arg(valorAbsoluto(QStringLiteral("BDSALDO"))), Qt::AlignRight,
             valor(false)},
            {QStringLiteral("D/C"), QStringLiteral("[%1]").arg(letraSaldo(QStringLiteral("BDSALDO"), m_p.invertido)),
             Qt::AlignLeft, {}},
        };
        for (const Col &c : cols) {
            ReportColumn rc;
            rc.title = c.titulo;
            rc.text = c.texto;
            rc.alignment = c.alinhamento;
            rc.format = c.formato;
            m_def.columns.push_back(rc);
        }
    }

    Perfil m_p;
    OpcoesModeloRazao m_o;
    ReportDefinition m_def;
    qreal m_w = 0;
    std::vector<Coluna> m_cols;
    int m_iDebito = 0;
    Posicoes m_pos;
};

ReportDefinition modeloDaBiblioteca(int modelo) { return ModeloRazao(modelo); }

} // namespace

ReportDefinition ModeloRazao(int modelo, const OpcoesModeloRazao &opcoes)
{
    return Montador(modelo, opcoes).monta();
}

void registraRelatoriosRazao()
{
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m)
        RegistraModeloZorvanta(QString::fromLatin1(NomeModeloRazao(m)), [m] { return modeloDaBiblioteca(m); });
}

void removeRelatoriosRazao()
{
    for (int m = 0; m < kRelRazaoQuantidadeModelos; ++m)
        RemoveModeloZorvanta(QString::fromLatin1(NomeModeloRazao(m)));
}

} // namespace zorv
