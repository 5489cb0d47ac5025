/*
 * Builds the layouts of the journal and of a separate term page, and prepares the data and wording
 * of the terms. The layouts only place expressions, which are evaluated when the report runs. For
 * a term, signatariosLivro proposes the signers' codes, dadosTermoLivro reads their data and the
 * company's, and textoTermoLivro and localDataTermo turn the result into text. Company and
 * accountant come through dadosTermoRazao, so a change there reaches these terms too.
 */
#include "ledger/RelatoriosDiario.h"

#include "ledger/RazaoDados.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

namespace zorv {

namespace {

// Height in millimetres of one text row; the bands and the extra detail rows are stacked in
// multiples of it.
constexpr qreal kLinhaDiario = 4.2;

// Adds a text and sets its font in one call. The reference returned lets the caller go on to set
// the name, wrapping or visibility of the same object.
ReportObject &textoDiario(ReportBand &b, qreal x, qreal y, qreal w, qreal h, const QString &t,
                    Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter, qreal pontos = 7, bool negrito = false)
{
    ReportObject &o = b.addText(QRectF(x, y, w, h), t, a);
    o.font = ReportDefinition::defaultFont(pontos, negrito);
    return o;
}

ReportObject &valorDiario(ReportBand &b, qreal x, qreal y, qreal w, const QString &t, bool negrito = false)
{
    ReportObject &o = textoDiario(b, x, y, w, kLinhaDiario, t, Qt::AlignRight | Qt::AlignVCenter, 7, negrito);
    o.format = ReportFormat::number(2);
    return o;
}

void linhaDiario(ReportBand &b, qreal y, qreal largura)
{
    b.add(ReportObject::lineObject(QPointF(0, y), QPointF(largura, y), 0.2));
}

// The entry's identification column: key or transaction, with the branch
// when branches are highlighted.
QString colunaLancamentoDiario(const OpcoesModeloDiario &o)
{
    // The branch prefix is left out when branches have their own group, whose header already names
    // them. The key wins over the transaction: branch 2 with key 1530 gives "2/1530", and with
    // transaction 87 instead gives "2/T87". A transaction of 0 prints nothing.
    QString t;
    if (o.destacarFiliais && !o.detalharFilial)
        t += QStringLiteral("[PREMPRESAFILIAL]/");
    if (o.chave)
        t += QStringLiteral("[prchave]");
    else if (o.transacao)
        t += QStringLiteral("[IIF(prtransacao > 0, 'T' + IntToStr(prtransacao), '')]");
    return t;
}

// The history column: batch and document, the history and the complement
// with its variables filled.
QString colunaHistoricoDiario(const OpcoesModeloDiario &o)
{
    // Each prefix carries its own separator and disappears when its field is empty, so batch 5
    // without a document gives "Lote 5 - " directly before the history.
    QString t;
    if (o.lote)
        t += QStringLiteral("[IIF(prlote <> '', 'Lote ' + prlote + ' - ', '')]");
    if (o.documento)
        t += QStringLiteral("[IIF(prdocumento <> '', 'Doc. ' + prdocumento + ' - ', '')]");
    t += QStringLiteral("[GetComplementoHistorico(prhistorico, Complemento(prcomplemento), prcomplementoblob)]");
    return t;
}

// Draws a rule, a label ending 2 mm before the debit column, and the two sums under their columns.
// escopo is inserted right after the field name inside SUM, so a caller that gives one must
// include the comma, as in ", 'RELATORIO'".
void totaisDiario(ReportBand &b, const QString &rotulo, qreal xDeb, qreal xCre, qreal largura, const QString &escopo)
{
    b.height = kLinhaDiario + 1;
    linhaDiario(b, 0.3, largura);
    textoDiario(b, 0, 0.5, xDeb - 2, kLinhaDiario, rotulo, Qt::AlignRight | Qt::AlignVCenter, 7, true);
    valorDiario(b, xDeb, 0.5, 25, QStringLiteral("[SUM(prvalordeb%1)]").arg(escopo), true);
    valorDiario(b, xCre, 0.5, 25, QStringLiteral("[SUM(prvalorcre%1)]").arg(escopo), true);
}

ReportBand termoDiario(bool abertura)
{
    ReportBand b;
    b.height = 250;
    textoDiario(b, 0, 40, 190, 10, abertura ? QStringLiteral("TERMO DE ABERTURA") : QStringLiteral("TERMO DE ENCERRAMENTO"),
          Qt::AlignHCenter | Qt::AlignVCenter, 14, true);
    ReportObject &p = textoDiario(b, 15, 70, 160, 40, abertura ? QStringLiteral("[TermoAbertura]")
                                                        : QStringLiteral("[TermoEncerramento]"),
                            Qt::AlignLeft | Qt::AlignTop, 10);
    p.wordWrap = true;
    p.name = abertura ? QStringLiteral("mmTermoAbertura") : QStringLiteral("mmTermoEncerramento");
    textoDiario(b, 15, 140, 160, 6, QStringLiteral("[TermoLocal]"), Qt::AlignHCenter | Qt::AlignVCenter, 10);
    b.add(ReportObject::lineObject(QPointF(15, 185), QPointF(85, 185), 0.3));
    b.add(ReportObject::lineObject(QPointF(105, 185), QPointF(175, 185), 0.3));
    textoDiario(b, 15, 186, 70, 5, QStringLiteral("[TermoSocio]"), Qt::AlignHCenter | Qt::AlignVCenter, 9);
    textoDiario(b, 15, 191, 70, 5, QStringLiteral("[TermoSocioDocumento]"), Qt::AlignHCenter | Qt::AlignVCenter, 8);
    textoDiario(b, 105, 186, 70, 5, QStringLiteral("[TermoContador]"), Qt::AlignHCenter | Qt::AlignVCenter, 9);
    textoDiario(b, 105, 191, 70, 5, QStringLiteral("[TermoContadorCRC]"), Qt::AlignHCenter | Qt::AlignVCenter, 8);
    return b;
}

} // namespace

// Composes the journal from the options: fixed page header, columns by model, optional detail
// rows, nested groups, grand total, carried-forward totals and terms. Each model sets xDeb and
// xCre, and all the totals built afterwards use them to stay under the value columns.
ReportDefinition ModeloDiario(const OpcoesModeloDiario &o)
{
    ReportDefinition d;
    d.name = QStringLiteral("Diário");
    d.margins = QMarginsF(10, 10, 10, 10);
    // Taken after the margins are set: an A4 portrait page of 210 mm less 10 on each side leaves
    // 190.
    const qreal w = d.bodyWidthMm();

    // Page header: company, title, the page of the book.
    d.pageHeader.height = 14;
    textoDiario(d.pageHeader, 0, 0, 140, 5, QStringLiteral("[NomeEmpresa]"), Qt::AlignLeft | Qt::AlignVCenter, 9, true);
    textoDiario(d.pageHeader, 140, 0, w - 140, 5, QStringLiteral("Folha: [VolumePage]"), Qt::AlignRight | Qt::AlignVCenter, 8);
    ReportObject &t = textoDiario(d.pageHeader, 0, 5, w, 5, QStringLiteral("[Titulo]"), Qt::AlignLeft | Qt::AlignVCenter, 8);
    t.name = QStringLiteral("mmTitulo");
    linhaDiario(d.pageHeader, 12, w);

    // Columns by model: x of debit and credit sums.
    qreal xDeb = 0, xCre = 0;
    ReportBand &ch = d.columnHeader;
    ch.height = kLinhaDiario + 1;
    ReportBand &det = d.detail;
    det.height = kLinhaDiario;
    const QString lancamento = colunaLancamentoDiario(o);
    const QString historico = colunaHistoricoDiario(o);
    textoDiario(ch, 0, 0, 16, kLinhaDiario, QStringLiteral("Data"), Qt::AlignLeft | Qt::AlignVCenter, 7, true);
    textoDiario(ch, 16, 0, 18, kLinhaDiario, QStringLiteral("Lançamento"), Qt::AlignLeft | Qt::AlignVCenter, 7, true);
    textoDiario(det, 0, 0, 16, kLinhaDiario, QStringLiteral("[prdata]"));
    ReportObject &lc = textoDiario(det, 16, 0, 18, kLinhaDiario, lancamento);
    lc.name = QStringLiteral("mmColChave");
    // Position of the next free row under the main one. Each optional row starts here and all but
    // the last move it down, so leaving one out closes the gap: the cost centre starts at 4.2
    // alone in model 2, and at 12.6 in model 1 with participants.
    qreal yExtra = kLinhaDiario;
    if (o.modelo == 1) {
        // One row per side: account, name, debit or credit; the history under
        // the entry's first side.
        xDeb = w - 50;
        xCre = w - 25;
        textoDiario(ch, 34, 0, 26, kLinhaDiario, QStringLiteral("Conta"), Qt::AlignLeft | Qt::AlignVCenter, 7, true);
        textoDiario(ch, 60, 0, xDeb - 60, kLinhaDiario, QStringLiteral("Descrição"), Qt::AlignLeft | Qt::AlignVCenter, 7, true);
        textoDiario(ch, xDeb, 0, 25, kLinhaDiario, QStringLiteral("Débito"), Qt::AlignRight | Qt::AlignVCenter, 7, true);
        textoDiario(ch, xCre, 0, 25, kLinhaDiario, QStringLiteral("Crédito"), Qt::AlignRight | Qt::AlignVCenter, 7, true);
        textoDiario(det, 34, 0, 26, kLinhaDiario, QStringLiteral("[prclassificacao]"));
        textoDiario(det, 60, 0, xDeb - 60, kLinhaDiario, QStringLiteral("[prconta] - [PRDETALHE]"));
        ReportObject &vd = valorDiario(det, xDeb, 0, 25, QStringLiteral("[prvalordeb]"));
        // A row that has only a credit leaves the debit column blank instead of printing a zero,
        // and the same goes for the other side.
        vd.format.blankWhenZero = true;
        ReportObject &vc = valorDiario(det, xCre, 0, 25, QStringLiteral("[prvalorcre]"));
        vc.format.blankWhenZero = true;
        ReportObject &h = textoDiario(det, 34, yExtra, w - 34, kLinhaDiario, historico);
        h.wordWrap = true;
        h.canGrow = true;
        // The row is hidden only when history, complement and long complement are all empty; any
        // one of them is enough to print it.
        h.visibleIf = QStringLiteral("(prhistorico <> '') or (prcomplemento <> '') or (prcomplementoblob <> '')");
        yExtra += kLinhaDiario;
    } else {
        xDeb = w - 50;
        xCre = w - 25;
        // Model 2 prints account names; any other value except 1 prints classifications.
        const bool normal = o.modelo == 2;
        // Names get 34 mm and classifications 22. On a 190 mm body that leaves the history 38 mm
        // in the first case and 62 in the second.
        const qreal wc = normal ? 34 : 22;
        textoDiario(ch, 34, 0, wc, kLinhaDiario, QStringLiteral("Débito"), Qt::AlignLeft | Qt::AlignVCenter, 7, true);
        textoDiario(ch, 34 + wc, 0, wc, kLinhaDiario, QStringLiteral("Crédito"), Qt::AlignLeft | Qt::AlignVCenter, 7, true);
        textoDiario(ch, 34 + 2 * wc, 0, xDeb - 34 - 2 * wc, kLinhaDiario, QStringLiteral("Histórico"), Qt::AlignLeft | Qt::AlignVCenter,
              7, true);
        textoDiario(ch, xDeb, 0, 25, kLinhaDiario, QStringLiteral("Débito"), Qt::AlignRight | Qt::AlignVCenter, 7, true);
        textoDiario(ch, xCre, 0, 25, kLinhaDiario, QStringLiteral("Crédito"), Qt::AlignRight | Qt::AlignVCenter, 7, true);
        textoDiario(det, 34, 0, wc, kLinhaDiario, normal ? QStringLiteral("[prnomedeb]") : QStringLiteral("[prclassdeb]"));
        textoDiario(det, 34 + wc, 0, wc, kLinhaDiario, normal ? QStringLiteral("[prnomecre]") : QStringLiteral("[prclasscre]"));
        ReportObject &h = textoDiario(det, 34 + 2 * wc, 0, xDeb - 34 - 2 * wc, kLinhaDiario, historico);
        h.wordWrap = true;
        h.canGrow = true;
        ReportObject &vd = valorDiario(det, xDeb, 0, 25, QStringLiteral("[prvalordeb]"));
        vd.format.blankWhenZero = true;
        ReportObject &vc = valorDiario(det, xCre, 0, 25, QStringLiteral("[prvalorcre]"));
        vc.format.blankWhenZero = true;
    }
    if (o.participante) {
        // Debit and credit participants share one row, and each label appears only with its own
        // value. The row is hidden when both are empty.
        ReportObject &p = textoDiario(det, 34, yExtra, w - 34, kLinhaDiario,
                                QStringLiteral("[IIF(prparticipantedeb <> '', 'Participante D: ' + prparticipantedeb + '  ', '')]"
                                               "[IIF(prparticipantecre <> '', 'Participante C: ' + prparticipantecre, '')]"));
        p.visibleIf = QStringLiteral("(prparticipantedeb <> '') or (prparticipantecre <> '')");
        p.canGrow = true;
        p.wordWrap = true;
        yExtra += kLinhaDiario;
    }
    if (o.centroCusto) {
        ReportObject &c = textoDiario(det, 34, yExtra, w - 34, kLinhaDiario, QStringLiteral("Centro de custo: [prcentrocusto]"));
        c.visibleIf = QStringLiteral("prcentrocusto <> ''");
        c.canGrow = true;
        c.wordWrap = true;
    }
    linhaDiario(ch, kLinhaDiario + 0.5, w);

    // Groups, outermost first: branch, year, month, day.
    if (o.detalharFilial) {
        // A group is added only when its option is on, and the order of the push_back calls sets
        // the nesting. The rows must come sorted in the same order, or a value that returns later
        // would open a second group with its own total.
        ReportGroup g;
        g.condition = QStringLiteral("PREMPRESAFILIAL");
        g.reprintHeaderOnNewPage = true;
        g.header.height = kLinhaDiario + 1;
        // The branch line is always printed in this group; destacarFiliais only makes it bold.
        textoDiario(g.header, 0, 0.5, w, kLinhaDiario, QStringLiteral("Empresa: [PREMPRESAFILIAL] - [prnomefilial]"),
              Qt::AlignLeft | Qt::AlignVCenter, 8, o.destacarFiliais);
        totaisDiario(g.footer, QStringLiteral("Total da empresa:"), xDeb, xCre, w, QString());
        d.groups.push_back(std::move(g));
    }
    if (o.totalAno) {
        ReportGroup g;
        g.condition = QStringLiteral("prano");
        totaisDiario(g.footer, QStringLiteral("Total do ano [prano]:"), xDeb, xCre, w, QString());
        d.groups.push_back(std::move(g));
    }
    if (o.totalMes) {
        ReportGroup g;
        g.condition = QStringLiteral("prmes");
        totaisDiario(g.footer, QStringLiteral("Total do mês [FormatReferencia(prmes)]:"), xDeb, xCre, w, QString());
        d.groups.push_back(std::move(g));
    }
    // One group serves two options. When both are on the total is used, since its band already
    // draws a rule; with tracosData alone the footer is a thin band holding just the line.
    if (o.totalDia || o.tracosData) {
        ReportGroup g;
        // The day as a number: cheaper to compare row after row than a date.
        g.condition = QStringLiteral("prdia");
        if (o.totalDia) {
            totaisDiario(g.footer, QStringLiteral("Total do dia [FormatDateTime('dd/mm/yyyy', prdata)]:"), xDeb, xCre, w,
                   QString());
        } else {
            g.footer.height = 1;
            linhaDiario(g.footer, 0.5, w);
        }
        d.groups.push_back(std::move(g));
    }

    totaisDiario(d.summary, QStringLiteral("Total geral:"), xDeb, xCre, w, QString());

    if (o.transporte) {
        // The carried-forward totals: at a page's foot, and at the head of the
        // next one (not on the first page, which has nothing to carry).
        ReportBand &ph = d.pageHeader;
        // The header grows from 14 to 19 mm: the new row starts at 13.5, below the rule at 12, and
        // ends at 17.7.
        ph.height = 19;
        ReportObject &tr = textoDiario(ph, 0, 13.5, xDeb - 2, kLinhaDiario, QStringLiteral("Transporte:"),
                                 Qt::AlignRight | Qt::AlignVCenter, 7, true);
        tr.visibleIf = QStringLiteral("Line > 1");
        // Foot and head use the same report-wide sum, so they agree across the break: if page 1
        // ends with debits of 500, page 2 opens with 500, and after 300 more its foot shows 800.
        ReportObject &td = valorDiario(ph, xDeb, 13.5, 25, QStringLiteral("[SUM(prvalordeb, 'RELATORIO')]"), true);
        td.visibleIf = QStringLiteral("Line > 1");
        ReportObject &tc = valorDiario(ph, xCre, 13.5, 25, QStringLiteral("[SUM(prvalorcre, 'RELATORIO')]"), true);
        tc.visibleIf = QStringLiteral("Line > 1");
        ReportBand &pf = d.pageFooter;
        pf.height = kLinhaDiario + 1;
        linhaDiario(pf, 0.3, w);
        textoDiario(pf, 0, 0.5, xDeb - 2, kLinhaDiario, QStringLiteral("A transportar:"), Qt::AlignRight | Qt::AlignVCenter, 7, true);
        valorDiario(pf, xDeb, 0.5, 25, QStringLiteral("[SUM(prvalordeb, 'RELATORIO')]"), true);
        valorDiario(pf, xCre, 0.5, 25, QStringLiteral("[SUM(prvalorcre, 'RELATORIO')]"), true);
    }

    // The terms belong to volumes, so the opening and closing pages are attached only when a
    // number of pages per volume is given.
    if (o.paginasVolume > 0) {
        d.volumePages = o.paginasVolume;
        d.firstPage = termoDiario(true);
        d.lastPage = termoDiario(false);
    }
    return d;
}

// Prints each row of its data as a term, with title, paragraph, place and stamp taken from the row
// and the signers from the report's Termo names. At 270 mm high, two rows cannot share an A4 page.
ReportDefinition ModeloTermo()
{
    ReportDefinition d;
    d.name = QStringLiteral("Termo");
    ReportBand b;
    b.height = 270;
    textoDiario(b, 0, 40, 190, 10, QStringLiteral("[prtitulo]"), Qt::AlignHCenter | Qt::AlignVCenter, 14, true);
    ReportObject &p = textoDiario(b, 15, 70, 160, 40, QStringLiteral("[prtermo]"), Qt::AlignLeft | Qt::AlignTop, 10);
    p.wordWrap = true;
    p.name = QStringLiteral("mmTermo");
    textoDiario(b, 15, 140, 160, 6, QStringLiteral("[prlocal]"), Qt::AlignHCenter | Qt::AlignVCenter, 10);
    b.add(ReportObject::lineObject(QPointF(15, 185), QPointF(85, 185), 0.3));
    b.add(ReportObject::lineObject(QPointF(105, 185), QPointF(175, 185), 0.3));
    textoDiario(b, 15, 186, 70, 5, QStringLiteral("[TermoSocio]"), Qt::AlignHCenter | Qt::AlignVCenter, 9);
    textoDiario(b, 15, 191, 70, 5, QStringLiteral("[TermoSocioDocumento]"), Qt::AlignHCenter | Qt::AlignVCenter, 8);
    textoDiario(b, 105, 186, 70, 5, QStringLiteral("[TermoContador]"), Qt::AlignHCenter | Qt::AlignVCenter, 9);
    textoDiario(b, 105, 191, 70, 5, QStringLiteral("[TermoContadorCRC]"), Qt::AlignHCenter | Qt::AlignVCenter, 8);
    // The stamp line sits below both signatures, which end at 196 mm, so it does not run into
    // them.
    ReportObject &s = textoDiario(b, 15, 215, 160, 6, QStringLiteral("[prcarimbo]"), Qt::AlignHCenter | Qt::AlignVCenter, 9);
    s.name = QStringLiteral("mmCarimbo");
    d.detail = std::move(b);
    return d;
}

// Starts from the ledger's term data and then replaces or completes it with what only this struct
// holds: the constitution date, the preferred registration number and the partner taken from the
// view.
DadosTermoLivro dadosTermoLivro(Connection &c, int empresa, int socio, int contador)
{
    // The partner is read here from the partners' view, which holds the
    // document beside the dated name.
    const DadosTermoRazao r = dadosTermoRazao(c, empresa, 0, contador);
    DadosTermoLivro d;
    d.nome = r.nome;
    d.cnpj = r.cnpj;
    d.orgao = r.orgao;
    d.endereco = r.endereco;
    d.cidade = r.cidade;
    d.uf = r.uf;
    d.inicioAtividades = r.inicioAtividades;
    // Still empty at this point, because 0 was passed as the partner. It stays so when no partner
    // is asked for or the view has no row for the code.
    d.socio = r.socio;
    d.socioDocumento = r.socioDocumento;
    d.contador = r.contador;
    d.contadorCRC = r.contadorCRC;
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDNIREEMP, BDDATACONSTEMP FROM TEMPRESAS WHERE BDCODEMP = ?"),
                             {empresa});
    if (q.next()) {
        // BDNIREEMP is preferred as the registration number; the number brought by dadosTermoRazao
        // is used further down only when this one is empty or the company was not found.
        d.registro = q.value(0).toString().trimmed();
        d.constituicao = q.value(1).toDate();
        // Covers a date that arrives as text toDate does not accept: the first 10 characters of
        // "2010-05-03 00:00:00" are read as an ISO date.
        if (!d.constituicao.isValid())
            d.constituicao = QDate::fromString(q.value(1).toString().left(10), Qt::ISODate);
    }
    if (d.registro.isEmpty())
        d.registro = r.registro;
    if (socio > 0) {
        QSqlQuery s = Sql::query(c, QStringLiteral("SELECT BDNOMSOC, BDCGCCEISOC FROM VW_EMPRESAS_TSOC_REF WHERE "
                                                   "BDCODEMP = ? AND BDCODSOC = ?"),
                                 {empresa, socio});
        if (s.next()) {
            d.socio = s.value(0).toString().trimmed();
            d.socioDocumento = s.value(1).toString().trimmed();
        }
    }
    return d;
}

// Overwrites both output codes whatever they held. A signer that is not found becomes 0, which
// dadosTermoLivro takes as nobody to read.
void signatariosLivro(Connection &c, int empresa, const QDate &fim, int &socio, int &contador)
{
    // Among the partners marked as responsible the lowest code is chosen, so the result is the
    // same on each run over the same data. The mark is compared as the text 'TRUE'.
    socio = Sql::scalar(c, QStringLiteral("SELECT MIN(BDCODSOC) FROM VW_EMPRESAS_TSOC_REF WHERE BDCODEMP = ? AND "
                                          "BDRESPONSAVELSOC = 'TRUE'"),
                        {empresa})
                .toInt();
    // The reference is year and month in one number: 31/12/2023 gives 202312. Without a valid end
    // date, 999912 lies beyond ordinary references, so the latest one is taken.
    const int referencia = fim.isValid() ? fim.year() * 100 + fim.month() : 999912;
    // Takes the accountant of the last reference up to the end of the period. For 202312, with
    // references 202201 and 202401, that is the one of 202201.
    QVariant cont = Sql::scalar(c, QStringLiteral("SELECT BDCODCONT FROM TEMPRESAS_REF WHERE BDCODEMP = ? AND BDREFEMP <= ? "
                                                  "ORDER BY BDREFEMP DESC LIMIT 1"),
                                {empresa, referencia});
    // When no reference reaches back that far, or the one found has no accountant, the company's
    // earliest reference is used instead.
    if (cont.isNull())
        cont = Sql::scalar(c, QStringLiteral("SELECT BDCODCONT FROM TEMPRESAS_REF WHERE BDCODEMP = ? ORDER BY BDREFEMP "
                                             "LIMIT 1"),
                           {empresa});
    contador = cont.toInt();
}

// Words the term as textoTermoRazao does, with differences to keep in mind: the unit is always
// pages, the kind of book is a text option, and the closing of the fiscal year is printed in
// opening terms too when its date is valid.
QString textoTermoLivro(const DadosTermoLivro &d, const OpcoesTermoLivro &o)
{
    const auto data = [](const QDate &dt) { return dt.toString(QStringLiteral("dd/MM/yyyy")); };
    // First and last page both count, so 2 to 100 gives 99; a reversed range gives 0.
    const int quantidade = std::max(0, o.ultima - o.primeira + 1);
    QString t = QStringLiteral("Contém este livro %1 páginas numeradas eletronicamente de %2 a %3, que %4 de Livro %5 "
                               "número %6 da empresa %7")
                    .arg(quantidade)
                    .arg(o.primeira)
                    .arg(o.ultima)
                    .arg(o.abertura ? QStringLiteral("servirá") : QStringLiteral("serviu"), o.livro)
                    .arg(o.numero)
                    .arg(d.nome.isEmpty() ? QStringLiteral("-") : d.nome);
    if (!d.cnpj.isEmpty())
        t += QStringLiteral(", inscrita no CNPJ sob o número ") + d.cnpj;
    if (!d.orgao.isEmpty()) {
        t += QStringLiteral(", registrada no(a) ") + d.orgao;
        if (!d.registro.isEmpty())
            t += QStringLiteral(" sob o número ") + d.registro;
    }
    // Date and wording are picked by the same option, so they always match. If the chosen date is
    // not valid the clause is left out, and the other date is not used in its place.
    const QDate quando = o.usaConstituicao ? d.constituicao : d.inicioAtividades;
    if (quando.isValid())
        t += (o.usaConstituicao ? QStringLiteral(", constituída em ") : QStringLiteral(", com início das atividades em ")) +
             data(quando);
    if (!o.semEndereco && !d.endereco.isEmpty()) {
        t += QStringLiteral(", estabelecida em ") + d.endereco;
        if (!d.cidade.isEmpty())
            t += QStringLiteral(", ") + d.cidade + (d.uf.isEmpty() ? QString() : QStringLiteral("/") + d.uf);
    }
    t += QStringLiteral(", referente ao período de %1 a %2").arg(data(o.inicio), data(o.fim));
    if (o.encerramentoExercicio.isValid())
        t += QStringLiteral(", com encerramento do exercício social em ") + data(o.encerramentoExercicio);
    return t + QLatin1Char('.');
}

// Gives "Curitiba/PR, 31/12/2023" when everything is filled. A state without a city is dropped,
// and without a city only the date remains, with no comma before it.
QString localDataTermo(const DadosTermoLivro &d, const QDate &data)
{
    const QString dia = data.toString(QStringLiteral("dd/MM/yyyy"));
    const QString local = d.cidade + (d.uf.isEmpty() || d.cidade.isEmpty() ? QString() : QStringLiteral("/") + d.uf);
    return local.isEmpty() ? dia : local + QStringLiteral(", ") + dia;
}

} // namespace zorv
