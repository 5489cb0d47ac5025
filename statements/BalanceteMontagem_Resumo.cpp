// The trial balance's summary and the cost centres in columns.

#include "statements/BalanceteMontagem.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/Currency.h"

#include <QMap>
#include <QSet>

#include <map>

namespace zorv {

// Picks one of four engine calls, testing the options in order: the development/cost-centre detail
// with the summary ticked, the two cost-centre models, the branches, and the plain summary for
// whatever is left. All four fill the same debit, credit and total sets. Only the plain call is
// handed the companies and the period; the others get just the options.
void TBalanceteMontagem::pCalculaResumo(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal)
{
    const OpcoesBalancete &o = m_op;
    // A value set in the options wins and spares the query; 0 means it is read from the company in
    // edCODEMP.
    const int formaTributacao =
        o.formaTributacao != 0
            ? o.formaTributacao
            : Sql::scalar(m_conn, QStringLiteral("SELECT BDFORMATRIBUTACAO FROM TEMPRESAS WHERE BDCODEMP = ?"), {o.edCODEMP})
                  .toInt();
    // ckSomaForResumo counts only together with ckSomarFormulas: left ticked on its own, it gives
    // false here.
    const bool naoSomarFormulas = o.ckSomarFormulas && o.ckSomaForResumo;
    if (o.ckDetalharCCEmpreend && o.ckResumo) {
        m_dao->getBalanceteResumoPorCentroCusto(nullptr, o.ckDetalharCCEmpreend, o.ckIgnoraSalAnt, m_resDeb.get(),
                                                m_resCre.get(), m_resTot.get(), formaTributacao, o.ckConsolidada,
                                                naoSomarFormulas, o.ckFilial, o.ckConsolidaConformeFiltro);
    } else if (o.ckCC && (o.rgModeloCC == mcCentroCustoConta || o.rgModeloCC == mcCentroCustoPorColuna)) {
        m_dao->getBalanceteResumoPorCentroCusto(nullptr, o.ckCC, o.ckIgnoraSalAnt, m_resDeb.get(), m_resCre.get(),
                                                m_resTot.get(), formaTributacao, o.ckConsolidada, naoSomarFormulas,
                                                o.ckFilial, o.ckConsolidaConformeFiltro);
        // montarPivo reads the rows held by m_dao, so they must be loaded by now; it leaves them
        // positioned on the first one.
        if (o.rgModeloCC == mcCentroCustoPorColuna)
            montarPivo();
    } else if (o.ckFilial && !o.relatorioMatricial) {
        m_dao->getBalanceteResumoPorFiliais(nullptr, o.ckIgnoraSalAnt, m_resDeb.get(), m_resCre.get(), m_resTot.get(),
                                            formaTributacao, o.ckConsolidada, naoSomarFormulas);
    } else {
        // The range by classification: the final account with everything under it.
        const QString fim = m_clsFinal.isEmpty() ? QString() : ultimaClassificacaoSob(m_clsFinal);
        // The range starts at m_clsInicial as it stands. Without a final classification, fim stays
        // empty and no lookup is made.
        m_dao->getBalanceteResumo(nullptr, empresas, dataInicial, dataFinal, o.ckIgnoraSalAnt, m_resDeb.get(),
                                  m_resCre.get(), m_resTot.get(), o.contabilizacao(), o.moeda, o.ckConsolidada,
                                  formaTributacao, naoSomarFormulas, m_clsInicial, fim, o.ckSomarFormulas);
    }
}

// Turns the engine's rows into one row per classification with a balance column per centre, in two
// passes over the same rows. The first adds up the centres, because the columns must be known
// before CreateDataSet; the second spreads the balances over them. Example: account 1.1 with 100
// under centre 3 and 50 under centre 7 becomes one row with bdSALATU_3 = 100 and bdSALATU_7 = 50.
void TBalanceteMontagem::montarPivo()
{
    ClientDataSet &ds = m_dao->DataSet();
    // Dropped before the test below, so that an inactive engine set leaves Pivo() null instead of
    // an earlier run's pivot.
    m_pivo.reset();
    if (!ds.Active())
        return;

    // 1-2. The centres and their total current balance (exact); a centre
    // adding up to zero gets no column.
    std::map<int, Currency> totais;
    std::map<int, QString> nomes;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // Keep this test equal to the one in the filling loop, or the columns would be chosen from
        // other rows than those that fill them.
        if (ds.FN("BDTIPOLINHA").AsInteger() >= 2)
            continue;
        const int cc = int(ds.FN("BDCODTPCC_FILTRO").AsInteger());
        totais[cc] += ds.FN("BDSALDO_ATUAL").AsCurrency();
        // The name comes only from a row whose own centre is the filter centre. If none turns up,
        // the caption has an empty name, as in "7 - ".
        if (!nomes.count(cc) && ds.FN("BDCODTPCC").AsInteger() == cc)
            nomes[cc] = ds.FN("BDNOMTPCC").AsString();
    }
    QList<int> mantidos;
    QStringList legendas;
    // The map is walked by ascending key, so columns and captions share the order of the centre
    // codes. A centre with rows of 100 and -100 is left out here, and the filling loop then skips
    // both rows.
    for (const auto &[cc, total] : totais)
        if (!total.isZero()) {
            mantidos << cc;
            legendas << QStringLiteral("%1 - %2").arg(cc).arg(nomes.count(cc) ? nomes[cc] : QString());
        }
    const QSet<int> conjunto(mantidos.begin(), mantidos.end());
    const QString qtdeCC = legendas.join(QLatin1Char(','));

    // 4. The pivot's fields.
    m_pivo = std::make_unique<ClientDataSet>();
    m_pivo->setObjectName(QStringLiteral("Pivo"));
    ClientDataSet &p = *m_pivo;
    const bool conformeFiltro = m_op.ckConsolidaConformeFiltro;
    using F = FieldType;
    p.AddFieldDef(QStringLiteral("BDCODTPCC_FILTRO"), F::Integer);
    if (!conformeFiltro)
        for (const char *n : {"BDCODTER_FILTRO", "BDCODEMPREENDIMENTO_FILTRO", "BDCODUNIDIMOB_FILTRO", "BDCODEMPFILIAL_FILTRO"})
            p.AddFieldDef(QString::fromLatin1(n), F::Integer);
    const struct {
        const char *nome;
        F tipo;
        int tam;
    } campos[] = {
        {"BDCODEMP", F::Integer, 0},           {"BDNOMEMP", F::String, 100},        {"BDCNPJEMP", F::String, 18},
        {"BDCODMATRIZ", F::Integer, 0},        {"BDCODEMPFILIAL", F::Integer, 0},   {"BDCODPLAPADRAO", F::Integer, 0},
        {"BDCODCTA", F::Integer, 0},           {"BDCTALON", F::String, 60},         {"BDNOMCTA", F::String, 300},
        {"BDTIPCTA", F::Integer, 0},           {"BDCODTPCC", F::Integer, 0},        {"BDNOMTPCC", F::String, 40},
        {"BDSALDO_ANTERIOR", F::Currency, 0},  {"BDSALDO_ANT_DEB", F::Currency, 0}, {"BDSALDO_ANT_CRE", F::Currency, 0},
        {"BDSALDO_DEB", F::Currency, 0},       {"BDSALDO_CRE", F::Currency, 0},     {"BDSALDO_ATUAL", F::Currency, 0},
        {"BDGRPCTA", F::Integer, 0},           {"BDTPCCLON", F::String, 20},        {"BDMOVIMENTO", F::Currency, 0},
        {"BDFORMULA", F::String, 200},         {"BDRELCTA", F::Integer, 0},         {"BDCLANOM", F::String, 340},
        {"BDCODTER", F::Integer, 0},           {"BDAPECTA", F::String, 20},         {"BDSALDO_ANTERIOR_DRE", F::Currency, 0},
        {"BDSALDO_ANT_DEB_DRE", F::Currency, 0}, {"BDSALDO_ANT_CRE_DRE", F::Currency, 0},
        {"BDRAIZCNPJPARTICIPANTE", F::String, 10}, {"BDRAIZCLASSIFICACAOCTA", F::String, 40},
        {"BDCODUNIDIMOB", F::Integer, 0},      {"BDCODEMPREENDIMENTO", F::Integer, 0}, {"BDAPEEMP", F::String, 20},
        {"BDVALORCOMPFILIAIS", F::Currency, 0}, {"BDSALDO_SEM_CONCILIACAO", F::Currency, 0},
        {"BDSALDO_ATUAL_REAL", F::Currency, 0}, {"BDFILTROCC", F::String, 200},     {"BDCODNE", F::Integer, 0},
        {"BDCPFCNPJTER", F::String, 18},       {"BDCTACOMP", F::String, 5},         {"BDCODEMPFILIAL_FILTRO1", F::String, 100},
        {"BDCENTROCUSTO", F::Integer, 0},      {"BDCTALON_EXIBE", F::String, 60},   {"QTDECC", F::Memo, 0},
    };
    for (const auto &c : campos)
        p.AddFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tam);
    for (int cc : mantidos)
        p.AddFieldDef(QStringLiteral("bdSALATU_%1").arg(cc), F::Currency);
    p.CreateDataSet();
    p.SetLogChanges(false);
    p.AddIndex(QStringLiteral("iPADRAO"), QStringLiteral("BDCODTPCC_FILTRO;BDCTALON"));
    p.SetIndexFieldNames(QStringLiteral("BDCTALON"));

    // What is copied from a row: every pivot field the engine also has,
    // but the balance columns, the caption list and the filter copy.
    QList<QPair<int, int>> copia; // pivot field, row field
    // Positions are worked out once instead of by name for each row. A pivot field the engine's
    // rows lack is not copied and stays null.
    for (int i = 0; i < p.FieldCount(); ++i) {
        const QString nome = p.Fields(i).Name();
        if (nome.startsWith(QLatin1String("bdSALATU_")) || nome == QLatin1String("QTDECC") ||
            nome == QLatin1String("BDCODEMPFILIAL_FILTRO1"))
            continue;
        const int j = ds.FieldIndex(nome);
        if (j >= 0)
            copia << qMakePair(i, j);
    }

    // 5-7. One pivot row per account; a row goes to its centre's column.
    const bool semSaldos = m_op.ckCtaSemSaldo;
    for (ds.First(); !ds.EOF(); ds.Next()) {
        if (ds.FN("BDTIPOLINHA").AsInteger() >= 2)
            continue;
        const Currency atual = ds.FN("BDSALDO_ATUAL").AsCurrency();
        // With ckCtaSemSaldo a row is skipped only if it has no debit, no credit and no previous
        // balance: one with 100 before, 100 credited and 0 now still gets its pivot row. Without
        // the option, a current balance of zero is enough to skip it.
        if (semSaldos ? (ds.FN("BDSALDO_DEB").AsCurrency().isZero() && ds.FN("BDSALDO_CRE").AsCurrency().isZero() &&
                         ds.FN("BDSALDO_ANTERIOR").AsCurrency().isZero())
                      : atual.isZero())
            continue;
        const int cc = int(ds.FN("BDCODTPCC_FILTRO").AsInteger());
        if (!conjunto.contains(cc))
            continue;
        const QString coluna = QStringLiteral("bdSALATU_%1").arg(cc);
        const QString cls = ds.FN("BDCTALON").AsString();
        // The classification alone identifies a pivot row. Later rows only add to their centre's
        // column (100, then 20, gives 120); the copied fields remain those of the first row.
        if (p.Locate(QStringLiteral("BDCTALON"), cls)) {
            p.Edit();
            p.FN(coluna).SetAsCurrency(p.FN(coluna).AsCurrency() + atual);
        } else {
            p.Append();
            for (const auto &[i, j] : copia)
                p.Fields(i).SetValue(ds.Fields(j).AsVariant());
            p.FN("BDCODEMPFILIAL_FILTRO1").SetAsString(cls);
            p.FN(coluna).SetAsCurrency(atual);
        }
        p.FN("QTDECC").SetAsString(qtdeCC);
        // A participant with nothing in any column says nothing: dropped.
        // (Only when every column is zero: a participant with a balance
        // under another centre keeps its row.)
        bool tudoZero = ds.FN("BDCODTER").AsInteger() > 0;
        // Without a participant tudoZero starts false, so the loop does not run and the row is
        // kept.
        for (int k = 0; tudoZero && k < mantidos.size(); ++k)
            tudoZero = p.FN(QStringLiteral("bdSALATU_%1").arg(mantidos[k])).AsCurrency().isZero();
        if (tudoZero) {
            // A new row was never posted, so cancelling is enough; an existing one is being edited
            // and is posted before it is deleted. Example: 50 under centre 3 followed by -50
            // removes the participant's row, and a later row of that classification starts a new
            // one.
            if (p.State() == dsInsert)
                p.Cancel();
            else {
                p.Post();
                p.Delete();
            }
        } else {
            p.Post();
        }
    }
    p.First();
    ds.First();
}

} // namespace zorv
