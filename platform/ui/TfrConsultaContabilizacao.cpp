/*
 * Lists the accounting entries posted from given origins for one company and opens the chosen one
 * on its own screen. SetDAOFactory creates the manager with an empty result, SetListaObj stores
 * the company and origins, and Consulta then runs the real query on that same manager. Refreshing
 * repeats Consulta with the stored values, and editing leads to EscolheRegistro.
 */
#include "platform/ui/TfrConsultaContabilizacao.h"

#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TPackagesUtil.h"

#include <QToolButton>

namespace zorv {

TfrConsultaContabilizacao::TfrConsultaContabilizacao(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaContabilizacao"));
    setWindowTitle(QStringLiteral("Consulta de contabilização"));
    resize(900, 450);
    const struct {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"BDDATA", "Data", 80},          {"BDCHAVE", "Chave", 70},
                   {"BDDEBITO", "Débito", 70},      {"BDCREDITO", "Crédito", 70},
                   {"BDVALOR", "Valor", 100},       {"BDCODTPHI", "Histórico", 70},
                   {"BDCOMPL", "Complemento", 280}, {"BDTIPOLAN", "Tipo", 45}};
    // Titles are decoded as UTF-8 because several have accents; the field names are plain ASCII.
    // Only the value column gets a number format.
    for (const auto &c : colunas) {
        TColunaGrid &col = grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        if (qstrcmp(c.campo, "BDVALOR") == 0)
            col.Formato = QStringLiteral("#,##0.00");
    }
}

TfrConsultaContabilizacao::~TfrConsultaContabilizacao() = default;

TDAOFactory *TfrConsultaContabilizacao::SetDAOFactory()
{
    // The pointer is kept as well as returned, because Consulta and EscolheRegistro work on the
    // same manager as the base.
    FDAO = TConsultaGrupoDAO::CreateMgr(this, false);
    FDAO->FTodosRegistros = true;
    // Opened empty (no company 0 has entries): the origins arrive with the
    // parameters, after the base has asked for its manager.
    const TSqlContabilizacao s = TContabilizacaoMGR::GetSqlConsultaContabilizacao(
        {TOrigemContabilizacao{TContabilizacaoMGR::TabelasOrigemConsulta().first(), QStringLiteral("TOL"), {}}}, 0);
    FDAO->Executa(s.sql, s.params);
    return FDAO;
}

void TfrConsultaContabilizacao::SetListaObj(const TListaObj &lista)
{
    // The company and origins are stored before Consulta reads them. FDAO must already exist at
    // that point, since Consulta uses it without a null check.
    FEmpresa = int(lista.Integer(0));
    if (auto *origens = lista.As<TOrigensContabilizacao>(1))
        FOrigens = origens->GetValor();
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    Consulta();
}

void TfrConsultaContabilizacao::Consulta()
{
    // Without origins or a positive company the current result is left as it is.
    if (FOrigens.isEmpty() || FEmpresa <= 0)
        return;
    const TSqlContabilizacao s = TContabilizacaoMGR::GetSqlConsultaContabilizacao(FOrigens, FEmpresa);
    // The search filter receives the same statement and parameters that are executed, so the two
    // calls must be kept in step.
    SetFilterSearch(s.sql, s.params);
    FDAO->Executa(s.sql, s.params);
    FDAO->First();
}

void TfrConsultaContabilizacao::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // A list of what a process posted: nothing is typed or deleted here.
    spNovo->hide();
    spExcluir->hide();
    spExcluirTodos->hide();
    // Editing stays available because it opens the selected entry through EscolheRegistro and
    // changes nothing in this list.
    spEditar->setVisible(true);
}

void TfrConsultaContabilizacao::spAtualizarClick()
{
    Consulta();
}

void TfrConsultaContabilizacao::EscolheRegistro()
{
    if (!FDAO || !FDAO->Active() || FDAO->IsEmpty())
        return;
    TListaObj params;
    // The order is the company, then the entry key: an entry 1520 of company 3 is passed as [3,
    // 1520]. Both come from the current row, so the query must return BDCODEMP and BDCHAVE.
    params.AddNew<TInteger_Padrao_QZM>(FDAO->FN("BDCODEMP").AsInteger());
    params.AddNew<TInteger_Padrao_QZM>(FDAO->FN("BDCHAVE").AsInteger());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamento"), this, params);
}

void TfrConsultaContabilizacao::spEditarClick()
{
    EscolheRegistro();
}

} // namespace zorv
