/*
 * Reads and changes the lines of formula plans, partly through a dataset positioned on a row and
 * partly through static operations on a connection. The select methods load the rows, FormulaAtual
 * copies the current one, and the getters and SetTrocaClassificacao take their data from that
 * copy. The static operations hand the writing to shared line helpers, with -1 as the argument
 * after the plan. Those helpers work on the connection and not on the dataset, so a rename ends
 * with a reload.
 */
#include "platform/accounting/TFormulaMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/LancadorTelas.h"

namespace zorv {

const QString &TFormulaMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_BASE_TFORMULA_TPFO");
    return t;
}

TFormulaMGR::TFormulaMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TFormulaMGR *TFormulaMGR::CreateMgr(QObject *owner, bool editing)
{
    // The flag picks the data module; the same dataset name then goes to both ComTemplate and the
    // constructor, so the two must stay equal.
    const QString dm = editing ? TModuloInstance::DMZORVANTA : TModuloInstance::DMZORVANTACONSULTA;
    const QString ds = QStringLiteral("tbTFormulaTPFO");
    return new TFormulaMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TFormulaMGR::Select_Plano(int plano)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? ORDER BY BDCLAFOR"), eaNone,
                false, {plano});
    First();
    return !IsEmpty();
}

bool TFormulaMGR::Select_Edit(int plano, int codigo)
{
    // Both parts of the key are bound, so at most one row comes back and no ordering or First() is
    // needed.
    CommandText(QStringLiteral("SELECT * FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? AND BDCODFOR = ?"), eaNone,
                false, {plano, codigo});
    return !IsEmpty();
}

TFormula TFormulaMGR::FormulaAtual() const
{
    TFormula f;
    // With no current row the struct's defaults go out: the codes are 0 but TIPFOR is 1, so test
    // CODPFOR, not the type, to learn whether a row was there.
    if (!Active() || IsEmpty() || EOF())
        return f;
    f.CODPFOR = int(FN("BDCODPFOR").AsInteger());
    f.CODFOR = int(FN("BDCODFOR").AsInteger());
    f.CLAFOR = FN("BDCLAFOR").AsString().trimmed();
    f.NOMFOR = FN("BDNOMFOR").AsString();
    f.APEFOR = FN("BDAPEFOR").AsString();
    f.TIPFOR = int(FN("BDTIPFOR").AsInteger());
    f.GRUPOFOR = int(FN("BDGRUPOFOR").AsInteger());
    f.DESCFOR = FN("BDDESCFOR").AsString();
    // Kept as a variant so that a line without an account (null) stays distinct from a number.
    f.CODTPLA = FN("BDCODTPLA").AsVariant();
    return f;
}

// Each getter copies the whole row to return one field; a caller that needs several does better
// with one FormulaAtual().
int TFormulaMGR::GetCODPFOR() const { return FormulaAtual().CODPFOR; }
int TFormulaMGR::GetCODFOR() const { return FormulaAtual().CODFOR; }
int TFormulaMGR::GetTIPFOR() const { return FormulaAtual().TIPFOR; }
QString TFormulaMGR::GetCLAFOR() const { return FormulaAtual().CLAFOR; }
int TFormulaMGR::GetGRUPOFOR() const { return FormulaAtual().GRUPOFOR; }
QVariant TFormulaMGR::GetCODTPLA() const { return FormulaAtual().CODTPLA; }

void TFormulaMGR::SetCODPLAPADRAO(const QVariant &plano)
{
    // Null, zero, negative and non-numeric values all end as NULL in the column, because toInt()
    // gives 0 for text that is no number.
    if (plano.isNull() || plano.toInt() <= 0)
        FN("BDCODPLAPADRAO").SetValue(QVariant());
    else
        FN("BDCODPLAPADRAO").SetAsInteger(plano.toInt());
}

int TFormulaMGR::InsereLinha(Connection &c, const TLinhaFormula &linha)
{
    // Works on a copy so that the caller's line keeps its own quadro while the inserted one gets
    // -1, the value the other operations here use.
    TLinhaFormula l = linha;
    l.quadro = -1;
    return InsereLinhaFormula(c, l);
}

int TFormulaMGR::AdicionaContasDoPlano(Connection &c, int plano, int planoContas, const QStringList &classificacoes)
{
    // Trimmed and without repeats: " 1.01", "1.01" and "" leave one entry. The size of this list
    // also sets the number of placeholders in the IN clause below.
    QStringList procuradas;
    for (const QString &cla : classificacoes)
        if (!cla.trimmed().isEmpty() && !procuradas.contains(cla.trimmed()))
            procuradas << cla.trimmed();
    if (procuradas.isEmpty())
        return 0;
    Transaction tx(c);
    ReservaPlanoFormulas(c, plano);
    std::vector<TLinhaFormula> linhas;
    {
        // The chart is bound first and the classifications after it, in the order of the
        // placeholders in the statement.
        QVariantList p{planoContas};
        for (const QString &cla : procuradas)
            p << cla;
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, BDTIPCTA, BDGRUPOCTA "
                                                "FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCTALON IN (%1) "
                                                "ORDER BY BDCTALON")
                                     .arg(Sql::marcadores(procuradas.size())),
                                 p);
        // The rows are copied to memory and the query closes with this block, before the inserts
        // start on the same connection.
        while (q.next())
            linhas.push_back(LinhaDaConta(plano, -1, planoContas, q.value(0).toInt(), q.value(1).toString(),
                                          q.value(2).toString(), q.value(3).toString(), q.value(4).toInt(),
                                          q.value(5)));
    }
    int feitas = 0;
    for (TLinhaFormula &l : linhas) {
        // Skipped lines are not counted: three accounts found with one already in the plan return
        // 2. A classification with no account in the chart yields no row and is not counted
        // either.
        if (ClassificacaoExiste(c, plano, -1, l.classificacao))
            continue;
        // An account without a name gives a line named by its classification, so the line is not
        // left nameless.
        if (l.nome.trimmed().isEmpty())
            l.nome = l.classificacao;
        InsereLinhaFormula(c, l);
        ++feitas;
    }
    tx.commit();
    return feitas;
}

QObject *TFormulaMGR::AdicionaNovaConta(QObject *owner, int plano, const QString &classificacao, int natureza, int tipo)
{
    const QString proposta = SugereClassificacao(ConexaoDoDono(owner), plano, classificacao, tipo);
    TListaObj params;
    params.AddRef(owner);
    params.AddNew<TInteger_QZM>(plano);
    params.AddNew<TString_QZM>(proposta);
    // Type goes before nature here, the reverse of this method's own parameters. Both are
    // integers, so a swap would compile and go unnoticed.
    params.AddNew<TInteger_QZM>(tipo);
    params.AddNew<TInteger_QZM>(natureza);
    return AbreTelaPorNome(QStringLiteral("TfrCadFormulasPlanoFormulas"), owner, params);
}

QString TFormulaMGR::SugereClassificacao(Connection &c, int plano, const QString &classificacao, int tipo)
{
    // The zorv:: prefix is needed: inside the class the plain name finds this four-argument method
    // and hides the free function.
    return zorv::SugereClassificacao(c, plano, -1, classificacao, tipo);
}

int TFormulaMGR::AlteraFormulasSubordinadas(Connection &c, int plano, const QString &antiga, const QString &nova)
{
    // The final false leaves the line classified antiga itself in place; SetTrocaClassificacao
    // passes true to move it along with its subordinates.
    return MoveClassificacoes(c, plano, -1, antiga, nova, false);
}

int TFormulaMGR::AlteraGrupoFormulasSubordinadas(Connection &c, int plano, const QString &classificacao, int natureza)
{
    return AlteraNaturezaSubordinadas(c, plano, -1, classificacao, natureza);
}

QObject *TFormulaMGR::GetTrocaClassificacao()
{
    TListaObj params;
    params.AddRef(this);
    return AbreTelaPorNome(QStringLiteral("TfrTrocaClassificacao"), this, params);
}

bool TFormulaMGR::SetTrocaClassificacao(const QString &atual, const QString &nova)
{
    // Taken before the reload because it depends on the current row; without one it is 0 and the
    // method returns false.
    const int plano = GetCODPFOR();
    const QString de = atual.trimmed();
    const QString para = nova.trimmed();
    if (plano == 0 || de.isEmpty() || para.isEmpty() || para == de)
        return false;
    // The code is looked up while the line still has its old classification. The move changes
    // BDCLAFOR but the search after the reload goes by BDCODFOR, so the row can be found again.
    const int codigo = Sql::scalar(GetConnection(),
                                   QStringLiteral("SELECT BDCODFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                                  "AND BDCLAFOR = ?"),
                                   {plano, de})
                           .toInt();
    MoveClassificacoes(GetConnection(), plano, -1, de, para, true);
    Reload();
    SearchKey(QStringLiteral("BDCODPFOR;BDCODFOR"), {plano, codigo});
    return true;
}

} // namespace zorv
