/*
 * Keeps the ticked cost centres of one company's plan and mirrors them into a work table on the
 * connection, which the selection subquery is built to go with. A load reads the plan's centres
 * into the list, writes the table and announces the selection. Later tick changes reach the same
 * two steps through the list's changed signal. The selection dialog works on its own tree and
 * touches the list only after OK. Selectors on one connection share the table, so a record of the
 * last writer decides when ticks must be written again.
 */
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/ListasSelecao.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <stdexcept>

namespace zorv {

namespace {

// Which selector wrote each connection's work table last, so a selector
// asked for its ticks after another one wrote them writes its own again.
std::map<const Connection *, QPointer<TSelecionaCentroCustos_QZM>> &ultimoGravou()
{
    // The QPointer turns null when its selector is destroyed, so a new selector that happens to
    // get the same address is not taken for the last writer.
    static std::map<const Connection *, QPointer<TSelecionaCentroCustos_QZM>> m;
    return m;
}

} // namespace

// ---- TListaCC ---------------------------------------------------------------------

TListaCC::TListaCC(QObject *parent) : QObject(parent) {}

int TListaCC::IndexOf(int codigo) const
{
    for (std::size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].codigo == codigo)
            return int(i);
    return -1;
}

// Clearing an already empty list emits nothing, so the work table is not rewritten for it.
void TListaCC::Clear()
{
    if (m_itens.empty())
        return;
    m_itens.clear();
    emit changed();
}

// Emits changed even when the new items equal the old ones, unlike the tick setters, which signal
// only a real difference.
void TListaCC::Assign(std::vector<TItemCC> itens)
{
    m_itens = std::move(itens);
    emit changed();
}

QList<int> TListaCC::GetCheckedCodigos() const
{
    QList<int> out;
    for (const TItemCC &it : m_itens)
        if (it.marcado)
            out << it.codigo;
    return out;
}

QString TListaCC::GetCheckedItens() const { return juntar(GetCheckedCodigos()); }

int TListaCC::GetCheckedCount() const { return int(GetCheckedCodigos().size()); }

// A code that is not in the list reads as unticked.
bool TListaCC::getChecked(int codigo) const
{
    const int i = IndexOf(codigo);
    return i >= 0 && m_itens[std::size_t(i)].marcado;
}

// The result tells whether the code exists, not whether its tick changed: setting a tick that is
// already set returns true and emits nothing.
bool TListaCC::setCheck(int codigo, bool marcado)
{
    const int i = IndexOf(codigo);
    if (i < 0)
        return false;
    if (m_itens[std::size_t(i)].marcado != marcado) {
        m_itens[std::size_t(i)].marcado = marcado;
        emit changed();
    }
    return true;
}

// Emits at most one signal for the whole pass, so the owner writes the work table once, not once
// per centre.
void TListaCC::CheckTodos(bool marcado)
{
    bool mudou = false;
    for (TItemCC &it : m_itens) {
        // Must compare before the next line overwrites the tick; the other way round no change
        // would ever be noticed.
        mudou = mudou || it.marcado != marcado;
        it.marcado = marcado;
    }
    if (mudou)
        emit changed();
}

// ---- TSelecionaCentroCustos_QZM ---------------------------------------------------------

TSelecionaCentroCustos_QZM::TSelecionaCentroCustos_QZM(QObject *owner) : QObject(owner), m_lista(new TListaCC(this))
{
    m_lista->setObjectName(QStringLiteral("ListaCC"));
    connect(m_lista, &TListaCC::changed, this, [this] {
        if (m_carregando)
            return;
        gravaTabelaTrabalho();
        emit selecaoAlterada();
    });
}

TSelecionaCentroCustos_QZM::~TSelecionaCentroCustos_QZM() = default;

// A linked edit takes precedence over the fixed company, and its value is read anew at each call.
int TSelecionaCentroCustos_QZM::Empresa() const { return m_edit ? m_edit->ValorInteger() : m_empresaFixa; }

int TSelecionaCentroCustos_QZM::PlanoCentroCustos() const
{
    const int empresa = Empresa();
    return empresa > 0 ? TEmpresasMGR::GetCodigoPlanoCentroCustos(parent(), empresa) : 0;
}

Connection &TSelecionaCentroCustos_QZM::conexao() const { return ConexaoDoDono(parent()); }

QString TSelecionaCentroCustos_QZM::SubconsultaSelecao() { return selecaoCentros::Subconsulta(); }

void TSelecionaCentroCustos_QZM::PreparaTabelaTrabalho(Connection &c) { selecaoCentros::PreparaTabelaTrabalho(c); }

// The writer is recorded only after the write returns. If the write throws, the record still names
// the previous writer and a later GetCheckedItens tries again.
void TSelecionaCentroCustos_QZM::gravaTabelaTrabalho()
{
    Connection &c = conexao();
    selecaoCentros::GravaTabelaTrabalho(c, m_lista->GetCheckedCodigos());
    ultimoGravou()[&c] = this;
}

// Ticks survive a reload only when company, plan and filter are all unchanged. With 10 ticked and
// 20 not, a reload that brings 10, 20 and 30 keeps the first two as they were and gives 30 the
// m_marcarTodos default. A plan of 0 leaves an empty list, which is still written and announced.
void TSelecionaCentroCustos_QZM::carregar(int empresa, int plano, const QString &filtro)
{
    QHash<int, bool> anteriores;
    if (empresa == m_empresaCarregada && plano == m_planoCarregado && filtro == m_filtroCarregado)
        for (int i = 0; i < m_lista->Count(); ++i)
            anteriores.insert(m_lista->Item(i).codigo, m_lista->Item(i).marcado);

    std::vector<TItemCC> itens;
    if (plano > 0) {
        // The program's filter, when given, is the source of the rows in place
        // of the table; the plan is always bound.
        for (const TCentroSelecao &cc : selecaoCentros::CentrosDoPlano(conexao(), plano, filtro))
            itens.push_back(TItemCC{cc.codigo, cc.classificacao, cc.nome, cc.tipo, anteriores.value(cc.codigo, m_marcarTodos)});
    }
    // Set only after the query has succeeded, so a failed load leaves the old list with the keys
    // it was loaded under.
    m_empresaCarregada = empresa;
    m_planoCarregado = plano;
    m_filtroCarregado = filtro;
    {
        // Holds back the changed handler during Assign; without it the table would be written and
        // the selection announced twice per load.
        QScopedValueRollback<bool> carregando(m_carregando, true);
        m_lista->Assign(std::move(itens));
    }
    gravaTabelaTrabalho();
    emit selecaoAlterada();
}

// Without mostrar the result tells whether there are centres; with it, whether the user confirmed.
// The list is reloaded before the company is checked, so even a refused or cancelled call has
// replaced the list and written the table. A confirmed one announces the selection twice, once for
// the load and once for the new ticks.
bool TSelecionaCentroCustos_QZM::getLista(const QString &filtroSql, bool mostrar)
{
    const int empresa = Empresa();
    const int plano = PlanoCentroCustos();
    carregar(empresa, plano, filtroSql);
    if (!mostrar)
        return m_lista->Count() > 0;
    if (empresa <= 0) {
        DlgWarOk(QStringLiteral("Informe a empresa antes de selecionar os centros de custo."));
        return false;
    }
    if (m_lista->Count() == 0) {
        DlgInfOk(plano > 0 ? QStringLiteral("Não há centros de custo para selecionar.")
                           : QStringLiteral("A empresa ~%1~ não utiliza centros de custo.").arg(empresa));
        return false;
    }

    QWidget *janela = m_edit ? m_edit->window() : nullptr;
    QDialog dlg(janela);
    dlg.setObjectName(QStringLiteral("dlgSelecaoCentroCustos"));
    dlg.setWindowTitle(QStringLiteral("Seleção de centros de custo"));
    dlg.resize(520, 480);
    auto *layout = new QVBoxLayout(&dlg);
    auto *pesquisa = new QLineEdit(&dlg);
    pesquisa->setObjectName(QStringLiteral("edPesquisa"));
    pesquisa->setPlaceholderText(QStringLiteral("Pesquisar por classificação, nome ou código"));
    layout->addWidget(pesquisa);
    auto *arvore = new QTreeWidget(&dlg);
    arvore->setObjectName(QStringLiteral("tvCentros"));
    std::vector<TItemArvoreSelecao> itens;
    itens.reserve(std::size_t(m_lista->Count()));
    for (int i = 0; i < m_lista->Count(); ++i) {
        const TItemCC &cc = m_lista->Item(i);
        itens.push_back(TItemArvoreSelecao{cc.codigo, cc.classificacao, cc.nome, true, cc.marcado});
    }
    selecao::montaArvore(arvore, itens);
    layout->addWidget(arvore);

    const selecao::BotoesSelecao bt = selecao::adicionaBotoes(dlg, layout, false);
    QPushButton *btTodos = bt.todos;
    QPushButton *btNenhum = bt.nenhum;
    QPushButton *btOk = bt.ok;
    QPushButton *btCancelar = bt.cancelar;

    connect(pesquisa, &QLineEdit::textChanged, &dlg, [arvore](const QString &t) { selecao::filtraArvore(arvore, t); });
    connect(btTodos, &QPushButton::clicked, &dlg, [arvore] { selecao::marcaTodos(arvore, true); });
    connect(btNenhum, &QPushButton::clicked, &dlg, [arvore] { selecao::marcaTodos(arvore, false); });
    connect(btCancelar, &QPushButton::clicked, &dlg, &QDialog::reject);
    connect(btOk, &QPushButton::clicked, &dlg, [&dlg, arvore] {
        // No tick would read as "no filter" to the reports: refuse it.
        if (selecao::codigosMarcados(arvore).isEmpty()) {
            DlgWarOk(QStringLiteral("Marque ao menos um centro de custo."));
            return;
        }
        dlg.accept();
    });
    arvore->setFocus();

    // Cancelling keeps the ticks the reload above left in the list.
    if (!exibeSelecao(dlg))
        return false;
    const QList<int> marcados = selecao::codigosMarcados(arvore);
    const QSet<int> set(marcados.begin(), marcados.end());
    std::vector<TItemCC> novos;
    novos.reserve(std::size_t(m_lista->Count()));
    for (int i = 0; i < m_lista->Count(); ++i) {
        TItemCC it = m_lista->Item(i);
        it.marcado = set.contains(it.codigo);
        novos.push_back(it);
    }
    // Runs outside the loading guard on purpose: the changed signal is what writes the new ticks
    // to the work table.
    m_lista->Assign(std::move(novos));
    return true;
}

// Call this before running a query that uses the work table. If selectors A and B share a
// connection and B wrote last, A's call finds B recorded and puts A's ticks back. Nothing is
// written while no plan is loaded.
QString TSelecionaCentroCustos_QZM::GetCheckedItens()
{
    auto it = ultimoGravou().find(&conexao());
    if (m_planoCarregado > 0 && (it == ultimoGravou().end() || it->second != this))
        gravaTabelaTrabalho();
    return m_lista->GetCheckedItens();
}

// Asks the database about the current company's plan and leaves the loaded list and its ticks
// alone.
bool TSelecionaCentroCustos_QZM::getPossuiCC()
{
    const int plano = PlanoCentroCustos();
    if (plano <= 0)
        return false;
    return selecaoCentros::PlanoTemCentros(conexao(), plano);
}

// Answers only for the plan now loaded; another plan gives an empty text. With somenteLancados the
// ticks are narrowed to centres that have postings in the given companies: 10, 20 and 30 ticked
// with 20 and 40 posted leaves 20.
QString TSelecionaCentroCustos_QZM::GetCheckedItensLancamento(QObject *owner, int plano, bool somenteLancados,
                                                              const QString &empresas)
{
    if (plano <= 0 || plano != m_planoCarregado)
        return QString();
    const QList<int> marcados = m_lista->GetCheckedCodigos();
    if (!somenteLancados || marcados.isEmpty())
        return juntar(marcados);

    QList<int> listaEmpresas;
    try {
        listaEmpresas = TEmpresasMGR::ListaEmpresas(empresas);
    } catch (const std::invalid_argument &) {
        // A company list that cannot be parsed gives an empty result, the same as an empty list,
        // and the exception does not reach the caller.
        return QString();
    }
    if (listaEmpresas.isEmpty())
        return QString();
    const QList<int> lancados = selecaoCentros::CentrosLancados(ConexaoDoDono(owner ? owner : parent()), plano, listaEmpresas);
    const QSet<int> usados(lancados.begin(), lancados.end());
    QList<int> out;
    // Walking the ticked codes, not the posted ones, keeps the order of the list.
    for (int c : marcados)
        if (usados.contains(c))
            out << c;
    return juntar(out);
}

} // namespace zorv
