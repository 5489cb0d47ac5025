/*
 * Shows read-only counts and sums for the entries of the query that owns the window. FormCreate
 * disables that query, the first FormShow runs totaliza and then mostra, and FormClose or the
 * destructor enables the query again. totaliza takes either the rows picked in the query's grid or
 * its whole list and leaves the result in m_totais, which mostra copies into the boxes. The query
 * is reached only through m_dono, a guarded pointer that turns null if the query is destroyed
 * first.
 */
#include "entry_maintenance/uConsultaTotalizacaoLanc.h"

#include "entry_maintenance/uConsultaLancamento.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Registration, removal and whoever opens the window by name must use the same text, so it is kept
// once here.
constexpr const char *kClasseTotalizacao = "TfrConsultaTotalizacaoLanc";

// Builds one display box: a count gets 7 digits and no decimals in 80 pixels, a value 14 digits
// plus 2 decimals in 150. Being read-only and without focus, the boxes are skipped by Tab.
TEdit_Numerico_Padrao_QZM *totalTotalizacao(QWidget *pai, const char *nome, bool valor)
{
    auto *ed = new TEdit_Numerico_Padrao_QZM(pai);
    ed->setObjectName(QString::fromLatin1(nome));
    if (valor) {
        ed->SetDigitosInteiros(14);
        ed->SetDigitosDecimais(2);
    } else {
        ed->SetDigitosInteiros(7);
        ed->SetDigitosDecimais(0);
    }
    ed->setAlignment(Qt::AlignRight);
    QFont f = ed->font();
    f.setBold(true);
    ed->setFont(f);
    ed->setReadOnly(true);
    ed->setFocusPolicy(Qt::NoFocus);
    ed->setFixedWidth(valor ? 150 : 80);
    return ed;
}

} // namespace

TfrConsultaTotalizacaoLanc::TfrConsultaTotalizacaoLanc(QWidget *owner) : TfrDadosComplementaresPadrao(nullptr)
{
    // A window of its own: the owner is disabled while it is open, and a Qt
    // child would be disabled with it.
    m_dono = owner;
    // Without a Qt parent nothing else deletes this window with its query, so the query's
    // destroyed signal does. QPointers are cleared before that signal is sent, so the destructor
    // then finds m_dono null and touches nothing.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(QStringLiteral("frConsultaTotalizacaoLanc"));
    setWindowTitle(QStringLiteral("Totalização dos lançamentos contidos na consulta"));
    setWindowFlags(windowFlags() | Qt::Window);
    montaPainelTotais();
    spCancelar->setVisible(false);
}

// Covers a window deleted without passing through FormClose; otherwise the query would stay
// disabled for good.
TfrConsultaTotalizacaoLanc::~TfrConsultaTotalizacaoLanc() { habilitaDono(); }

void TfrConsultaTotalizacaoLanc::montaPainelTotais()
{
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 10, 12, 10);
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(8);
    int linha = 0;
    // Puts label, count and value in columns 0, 1 and 2 of the current row. A null box leaves its
    // cell empty, so the difference still lines up under the values. The row number is captured by
    // reference and moves on with each call.
    const auto add = [this, grade, &linha](const QString &rotulo, TEdit_Numerico_Padrao_QZM *qtd,
                                           TEdit_Numerico_Padrao_QZM *valor) {
        auto *lb = new QLabel(rotulo, pnCadastro_Padrao);
        grade->addWidget(lb, linha, 0);
        if (qtd)
            grade->addWidget(qtd, linha, 1);
        if (valor)
            grade->addWidget(valor, linha, 2);
        ++linha;
    };
    // The boxes have to exist before the add calls below, which copy the pointers: one created
    // later would arrive as null and get no cell.
    QWidget *p = pnCadastro_Padrao;
    edTotalLanLinha = totalTotalizacao(p, "edTotalLanLinha", false);
    edValorTotalLinha = totalTotalizacao(p, "edValorTotalLinha", true);
    edTotalDebito = totalTotalizacao(p, "edTotalDebito", false);
    edValorTotalDebito = totalTotalizacao(p, "edValorTotalDebito", true);
    edTotalCredito = totalTotalizacao(p, "edTotalCredito", false);
    edValorTotalCredito = totalTotalizacao(p, "edValorTotalCredito", true);
    edTotalGeral = totalTotalizacao(p, "edTotalGeral", false);
    edValorTotalGeral = totalTotalizacao(p, "edValorTotalGeral", true);
    edDiferenca = totalTotalizacao(p, "edDiferenca", true);
    // The difference is assigned, never typed: it keeps its sign.
    edDiferenca->SetAceitaNegativo(true);
    edTotalAgrupados = totalTotalizacao(p, "edTotalAgrupados", false);
    edTotalGrupos = totalTotalizacao(p, "edTotalGrupos", false);
    add(QStringLiteral("Total de lançamentos linha:"), edTotalLanLinha, edValorTotalLinha);
    add(QStringLiteral("Total de débitos:"), edTotalDebito, edValorTotalDebito);
    add(QStringLiteral("Total de créditos:"), edTotalCredito, edValorTotalCredito);
    add(QStringLiteral("Total de lançamentos geral:"), edTotalGeral, edValorTotalGeral);
    add(QStringLiteral("Diferença:"), nullptr, edDiferenca);
    add(QStringLiteral("Total de lançamentos agrupados:"), edTotalAgrupados, nullptr);
    add(QStringLiteral("Total de grupos:"), edTotalGrupos, nullptr);
    // The empty fourth column takes the spare width, which keeps the three used columns together
    // at the left.
    grade->setColumnStretch(3, 1);
    layout->addLayout(grade);
    layout->addStretch(1);
}

void TfrConsultaTotalizacaoLanc::SetListaObj(const TListaObj &lista)
{
    TfrDadosComplementaresPadrao::SetListaObj(lista);
    FEditMaster = lista.As<TEdit_Codigo_Search_QZM>(0);
    FSelecionaFiliais = lista.As<TSelecionaFiliais_QZM>(1);
    // The kind is optional: with only two items FTipoConsulta keeps its default, tcLancamentos.
    if (lista.Count() > 2)
        FTipoConsulta = static_cast<TTypeConsultas>(lista.Integer(2));
}

// Null when the owner is gone and also when it is some other widget; totaliza then returns without
// touching m_totais.
TfrConsultaLancamento *TfrConsultaTotalizacaoLanc::consulta() const
{
    return qobject_cast<TfrConsultaLancamento *>(m_dono.data());
}

void TfrConsultaTotalizacaoLanc::FormCreate()
{
    TfrDadosComplementaresPadrao::FormCreate();
    // Must be paired with habilitaDono on every way out of the window.
    if (m_dono)
        m_dono->setEnabled(false);
}

void TfrConsultaTotalizacaoLanc::FormShow()
{
    TfrDadosComplementaresPadrao::FormShow();
    if (m_totalizado)
        return;
    // Raised before the work, so a show that arrives while totaliza runs does not start it again.
    // Later shows keep the first figures.
    m_totalizado = true;
    totaliza();
    mostra();
}

void TfrConsultaTotalizacaoLanc::totaliza()
{
    TfrConsultaLancamento *q = consulta();
    if (!q || !q->FLancamentoDAO)
        return;
    ClientDataSet &ds = q->FLancamentoDAO->DataSet();
    TDBGrid_Padrao_QZM *grade = q->grGrid_Padrao_QZM;
    // Rows picked by the user: more than one selected row. A single
    // selected row is only the cursor (a click selects the row it lands on).
    QList<int> selecionadas;
    if (grade && grade->selectionModel())
        for (const QModelIndex &i : grade->selectionModel()->selectedRows())
            selecionadas << i.row();
    // selectedRows promises no order, so picks returned as 7, 2, 5 are handed on as 2, 5, 7.
    std::sort(selecionadas.begin(), selecionadas.end());
    ds.DisableControls();
    // The destructor turns the controls back on for the early return, the normal end and an
    // exception alike; without it the query's grid could stay frozen.
    struct Reabilita {
        ClientDataSet &ds;
        ~Reabilita() { ds.EnableControls(); }
    } reabilita{ds};
    if (selecionadas.size() > 1) {
        m_totais = TotalizaLinhas(ds, selecionadas, q->FLancamentoDAO->FFiltroLancamento.Expandir);
        return;
    }
    // The query describes its list to its entry manager (companies, kind,
    // grouping) as it does before every load; its own order flag stays as
    // it was. The totals run over that description's statement without
    // its order.
    {
        // getSelectLancamentos_X may change FOrderByNormal. The rollback restores it where this
        // block ends, even on an exception, and so before the totals are computed.
        const QScopedValueRollback<bool> ordem(q->FOrderByNormal);
        q->getSelectLancamentos_X();
    }
    m_totais = TotalizaLancamentos(*q->FLancamentoDAO);
}

// Needs m_totais already filled. Only the difference is derived here, through Diferenca(); the
// other figures are copied as they stand.
void TfrConsultaTotalizacaoLanc::mostra()
{
    const TTotaisLancamentos &t = m_totais;
    edTotalLanLinha->SetValorInteger(t.Linhas);
    edValorTotalLinha->SetValor(t.ValorLinha);
    edTotalDebito->SetValorInteger(t.Debitos);
    edValorTotalDebito->SetValor(t.ValorDebito);
    edTotalCredito->SetValorInteger(t.Creditos);
    edValorTotalCredito->SetValor(t.ValorCredito);
    edTotalGeral->SetValorInteger(t.Geral);
    edValorTotalGeral->SetValor(t.ValorGeral);
    edDiferenca->SetValor(t.Diferenca());
    edTotalAgrupados->SetValorInteger(t.Agrupados);
    edTotalGrupos->SetValorInteger(t.Grupos);
}

void TfrConsultaTotalizacaoLanc::FormClose()
{
    TfrDadosComplementaresPadrao::FormClose();
    habilitaDono();
}

// Runs from FormClose and again from the destructor. The null test covers a query destroyed first,
// and the enabled test makes the second call do nothing.
void TfrConsultaTotalizacaoLanc::habilitaDono()
{
    if (m_dono && !m_dono->isEnabled())
        m_dono->setEnabled(true);
}

void uConsultaTotalizacaoLanc_Initialization()
{
    RegisterClass<TfrConsultaTotalizacaoLanc>(QString::fromLatin1(kClasseTotalizacao));
}

void uConsultaTotalizacaoLanc_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseTotalizacao)); }

} // namespace zorv
