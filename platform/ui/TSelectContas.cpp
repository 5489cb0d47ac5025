/*
 * Keeps the list of accounts chosen for one company and one chart, fills it from the saved
 * selection or from a modal tree dialog, and answers it filtered by the current kind. m_contas,
 * m_plano and m_empresaCarregada belong together: the list has meaning just for that chart and
 * company. Load or Execute brings the three in line with the company edit, ContasSelecionadas
 * derives from them what is in force, and SetControles carries that result to the button and the
 * range edits. selecaoAlterada goes out after the state is updated, so a slot can query the object
 * at once.
 */
#include "platform/ui/TSelectContas.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAbstractButton>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

// Compares classifications as text, so "1.10" comes before "1.2"; the account code settles ties
// and gives equal classifications a fixed order. The sort in mostraArvore and the upper_bound in
// AdicionaConta must use the same rule.
bool porClassificacao(const TContaSelecionada &a, const TContaSelecionada &b)
{
    return a.classificacao != b.classificacao ? a.classificacao < b.classificacao : a.conta < b.conta;
}

} // namespace

TSelectContas::TSelectContas(QObject *owner) : QObject(owner) {}

TSelectContas::~TSelectContas() = default;

void TSelectContas::SetButtonSelecionaContas(QAbstractButton *button) { m_botao = button; }

void TSelectContas::SetDetalharParticipante(QAbstractButton *box)
{
    // Without this the previous box would go on running SetControles, and binding the same box
    // twice would run it twice per toggle.
    if (m_participante)
        disconnect(m_participante, nullptr, this, nullptr);
    m_participante = box;
    if (box)
        connect(box, &QAbstractButton::toggled, this, [this] { SetControles(); });
}

// A bound edit wins even when its value is 0. The fixed company counts when no edit is bound or
// the bound one has been destroyed, since the QPointer is then null.
int TSelectContas::Empresa() const { return m_empresa ? m_empresa->ValorInteger() : m_empresaFixa; }

int TSelectContas::PlanoEmpresa() const
{
    const int empresa = Empresa();
    return empresa > 0 ? TEmpresasMGR::GetCodigoPlanoContas(parent(), empresa) : 0;
}

Connection &TSelectContas::conexao() const { return ConexaoDoDono(parent()); }

// The name is part of the key under which selections are read and written, so renaming a screen
// class leaves its earlier selections under the old name. The section call keeps what follows the
// last "::".
QString TSelectContas::NomeTela() const
{
    if (!m_nomeTela.isEmpty())
        return m_nomeTela;
    // The screen among the owners (not the window: the host's main window
    // holds every screen); else the owner itself.
    auto nome = [](const QObject *o) { return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1); };
    // inherits also accepts classes derived from the base screen, and metaObject then gives the
    // name of the concrete class, so two screens with the same base keep separate selections.
    for (QObject *o = parent(); o; o = o->parent())
        if (o->inherits("zorv::TfrSimples_QZM"))
            return nome(o);
    return parent() ? nome(parent()) : QStringLiteral("TSelectContas");
}

int TSelectContas::usuarioGravacao() const { return m_configPadrao ? 0 : hostGlobals().WP_CODIGOUSUARIO; }

// Only tfParticipante with a bound box can be out of force; with no box it counts as in force. In
// tfAmbos the box narrows the selection instead of switching it off, which filtraParticipante
// handles.
bool TSelectContas::EmVigor() const
{
    if (m_tipo == tfParticipante && m_participante)
        return m_participante->isChecked();
    return true;
}

// Used both for what the tree lets the user tick and for what ContasSelecionadas returns, so the
// two stay in step.
bool TSelectContas::filtraParticipante() const
{
    return m_tipo == tfParticipante || (m_tipo == tfAmbos && m_participante && m_participante->isChecked());
}

QList<TContaSelecionada> TSelectContas::ContasSelecionadas() const
{
    QList<TContaSelecionada> out;
    // The company is compared on each call, so a change in the edit empties the answer at once
    // while m_contas stays. Accounts held back by the participant filter also stay there and
    // return when the box is unticked.
    if (!EmVigor() || m_empresaCarregada != Empresa())
        return out;
    const bool soParticipante = filtraParticipante();
    for (const TContaSelecionada &c : m_contas)
        if (!soParticipante || c.participante)
            out << c;
    return out;
}

QString TSelectContas::GetClassificacaoSelecionada(int plano) const
{
    QStringList out;
    if (plano == m_plano)
        for (const TContaSelecionada &c : ContasSelecionadas())
            out << c.classificacao;
    return out.join(QLatin1Char(','));
}

QString TSelectContas::GetContasSelecionadas(int plano) const
{
    QList<int> out;
    if (plano == m_plano)
        for (const TContaSelecionada &c : ContasSelecionadas())
            out << c.conta;
    return juntar(out);
}

void TSelectContas::lerGravada(int empresa, int plano)
{
    std::vector<TContaSelecionada> lidas = selecaoContas::Gravada(conexao(), usuarioGravacao(), NomeTela(), empresa, plano);
    // Compared before the move, which leaves lidas without a defined content. Chart and company
    // are set before the signal so that slots see one consistent state.
    const bool mudou = lidas != m_contas;
    m_contas = std::move(lidas);
    m_plano = plano;
    m_empresaCarregada = empresa;
    if (mudou)
        emit selecaoAlterada();
}

int TSelectContas::Load(int tipo)
{
    Q_UNUSED(tipo);
    const int empresa = Empresa();
    const int plano = empresa > 0 ? PlanoEmpresa() : 0;
    // With both keys back at 0, the next valid company differs from m_empresaCarregada and its
    // saved selection gets read.
    if (empresa <= 0 || plano <= 0) {
        const bool mudou = !m_contas.empty();
        m_contas.clear();
        m_plano = 0;
        m_empresaCarregada = 0;
        if (mudou)
            emit selecaoAlterada();
        return 0;
    }
    // With company 3 loaded, a second Load for 3 keeps the ticks in memory, saved or not; changing
    // the edit to 5 replaces them with what is stored for 5.
    if (m_firstLoad || empresa != m_empresaCarregada || plano != m_plano)
        lerGravada(empresa, plano);
    m_firstLoad = false;
    return int(ContasSelecionadas().size());
}

bool TSelectContas::Execute(bool mostrar)
{
    // Must come first: the checks below rely on m_plano, which Load leaves at 0 when the company
    // has no chart.
    Load(0);
    if (!mostrar) {
        SetControles();
        return true;
    }
    bool ok = false;
    const int empresa = Empresa();
    if (empresa <= 0) {
        DlgWarOk(QStringLiteral("Informe a empresa antes de selecionar as contas."));
    } else if (m_plano <= 0) {
        DlgWarOk(QStringLiteral("A empresa ~%1~ não possui plano de contas.").arg(empresa));
    } else if (!EmVigor()) {
        DlgInfOk(QStringLiteral("Marque \"Detalhar por participante\" para selecionar as contas."));
    } else {
        ok = mostraArvore(m_plano);
    }
    // Runs after a refusal or a cancel too, because Load may already have changed the selection.
    SetControles();
    return ok;
}

// Turns the chart into tree rows, runs the dialog and rebuilds m_contas from the ticked codes. No
// member changes before the user confirms, so a cancel leaves the selection as Load left it.
bool TSelectContas::mostraArvore(int plano)
{
    const std::vector<TContaArvoreSelecao> contas = selecaoContas::ContasDoPlano(conexao(), plano);
    const bool soParticipante = filtraParticipante();
    QSet<int> marcadas;
    for (const TContaSelecionada &c : m_contas)
        if (c.plano == plano)
            marcadas.insert(c.conta);

    // In participant mode the titles above the participant accounts show as
    // structure only.
    QSet<QString> estrutura;
    if (soParticipante)
        for (const TContaArvoreSelecao &l : contas)
            if (l.participante)
                for (QString cl = l.classificacao; cl.lastIndexOf(QLatin1Char('.')) > 0;) {
                    cl = cl.left(cl.lastIndexOf(QLatin1Char('.')));
                    estrutura.insert(cl);
                }
    std::vector<TItemArvoreSelecao> itens;
    itens.reserve(contas.size());
    for (const TContaArvoreSelecao &l : contas) {
        const bool selecionavel = !soParticipante || l.participante;
        // A row that can't be ticked stays only if a participant account hangs below it; it then
        // goes in as not selectable and unticked.
        if (!selecionavel && !estrutura.contains(l.classificacao))
            continue;
        itens.push_back(TItemArvoreSelecao{l.codigo, l.classificacao, l.nome, selecionavel, selecionavel && marcadas.contains(l.codigo)});
    }

    QWidget *janela = m_empresa ? m_empresa->window() : nullptr;
    // Lives on the stack and owns its widgets, so the tree can still be read after the dialog
    // closes and is freed on return.
    QDialog dlg(janela);
    dlg.setObjectName(QStringLiteral("dlgSelecaoContas"));
    dlg.setWindowTitle(QStringLiteral("Seleção de contas"));
    dlg.resize(640, 560);
    auto *layout = new QVBoxLayout(&dlg);
    auto *rotulo = new QLabel(soParticipante ? QStringLiteral("Marque as contas com participantes que entram no relatório.")
                                             : QStringLiteral("Marque as contas que entram no relatório. Marcar um grupo marca "
                                                              "todas as contas dele."),
                              &dlg);
    rotulo->setObjectName(QStringLiteral("lbInstrucao"));
    rotulo->setWordWrap(true);
    layout->addWidget(rotulo);
    auto *pesquisa = new QLineEdit(&dlg);
    pesquisa->setObjectName(QStringLiteral("edPesquisa"));
    pesquisa->setPlaceholderText(QStringLiteral("Pesquisar por classificação, nome ou código"));
    layout->addWidget(pesquisa);
    auto *arvore = new QTreeWidget(&dlg);
    arvore->setObjectName(QStringLiteral("tvContas"));
    selecao::montaArvore(arvore, itens);
    layout->addWidget(arvore);

    const selecao::BotoesSelecao bt = selecao::adicionaBotoes(dlg, layout, true);
    QPushButton *btTodas = bt.todos;
    QPushButton *btNenhuma = bt.nenhum;
    QPushButton *btOk = bt.ok;
    QPushButton *btCancelar = bt.cancelar;

    connect(pesquisa, &QLineEdit::textChanged, &dlg, [arvore](const QString &t) { selecao::filtraArvore(arvore, t); });
    connect(btTodas, &QPushButton::clicked, &dlg, [arvore] { selecao::marcaTodos(arvore, true); });
    connect(btNenhuma, &QPushButton::clicked, &dlg, [arvore] { selecao::marcaTodos(arvore, false); });
    connect(btOk, &QPushButton::clicked, &dlg, &QDialog::accept);
    connect(btCancelar, &QPushButton::clicked, &dlg, &QDialog::reject);
    arvore->setFocus();

    if (!exibeSelecao(dlg))
        return false;

    // Holds pointers into contas, which is const and outlives the map. A code not found gives null
    // and is skipped below.
    QHash<int, const TContaArvoreSelecao *> porCodigo;
    for (const TContaArvoreSelecao &l : contas)
        porCodigo.insert(l.codigo, &l);
    std::vector<TContaSelecionada> novas;
    for (int codigo : selecao::codigosMarcados(arvore))
        if (const TContaArvoreSelecao *l = porCodigo.value(codigo))
            novas.push_back(TContaSelecionada{plano, codigo, l->classificacao, l->participante});
    // Restores the order m_contas has to keep: AdicionaConta searches it by bisection and
    // aplicaEdits takes its ends as the range. The comparison that follows goes position by
    // position, so it needs the same order on both sides.
    std::sort(novas.begin(), novas.end(), porClassificacao);
    const bool mudou = novas != m_contas;
    m_contas = std::move(novas);
    m_plano = plano;
    m_empresaCarregada = Empresa();
    m_firstLoad = false;
    if (mudou)
        emit selecaoAlterada();
    return true;
}

void TSelectContas::SetControles()
{
    const QList<TContaSelecionada> contas = ContasSelecionadas();
    if (m_botao) {
        m_botao->setEnabled(Empresa() > 0 && (m_tipo != tfParticipante || EmVigor()));
        if (m_botao->isCheckable()) {
            // setChecked would otherwise emit toggled, which a slot on the button could take for a
            // click by the user.
            const QSignalBlocker bloqueio(m_botao);
            m_botao->setChecked(!contas.isEmpty());
        }
    }
    aplicaEdits();
}

void TSelectContas::aplicaEdits()
{
    if ((m_tipo != tfConta && m_tipo != tfAmbos) || !m_inicial || !m_final)
        return;
    const QList<TContaSelecionada> contas = ContasSelecionadas();
    if (!contas.isEmpty()) {
        // The texts are taken once, at the first takeover. A later call would otherwise store the
        // selection's own codes as the user's texts.
        if (!m_editsTomados) {
            m_textoInicial = m_inicial->text();
            m_textoFinal = m_final->text();
            m_editsTomados = true;
        }
        // First and last follow the classification, not the code: account 57 at "1.1" and account
        // 12 at "2.1" show as 57 to 12.
        const QString primeira = QString::number(contas.first().conta);
        const QString ultima = QString::number(contas.last().conta);
        if (m_inicial->Codigo() != primeira) {
            m_inicial->SetCodigo(primeira);
            m_inicial->Validar();
        }
        if (m_final->Codigo() != ultima) {
            m_final->SetCodigo(ultima);
            m_final->Validar();
        }
        m_inicial->setEnabled(false);
        // The flag restricts the restore to edits that were really taken over; without it an empty
        // selection would overwrite what the user typed.
        m_final->setEnabled(false);
    } else if (m_editsTomados) {
        m_editsTomados = false;
        m_inicial->SetCodigo(m_textoInicial);
        m_final->SetCodigo(m_textoFinal);
        m_inicial->setEnabled(true);
        m_final->setEnabled(true);
    }
}

// Chart and company stay set, so a Load for the same company keeps the selection empty and
// SaveItems can store it that way.
void TSelectContas::ClearAll()
{
    const bool mudou = !m_contas.empty();
    m_contas.clear();
    if (mudou)
        emit selecaoAlterada();
    SetControles();
}

void TSelectContas::setConfigPadrao(bool padrao)
{
    if (m_configPadrao == padrao)
        return;
    m_configPadrao = padrao;
    // The other configuration has its own saved selection.
    m_firstLoad = true;
}

void TSelectContas::gravaPara(int empresa, int plano, const QList<int> &contas)
{
    selecaoContas::Grava(conexao(), usuarioGravacao(), NomeTela(), empresa, plano, contas);
}

void TSelectContas::SaveItems()
{
    const int empresa = Empresa();
    // Only a selection of this very company (and chart) is its to save.
    if (empresa <= 0 || empresa != m_empresaCarregada || m_plano <= 0 || m_plano != PlanoEmpresa())
        return;
    // Taken from m_contas and not from ContasSelecionadas, so accounts the participant filter
    // holds back at the moment are saved as well.
    QList<int> contas;
    for (const TContaSelecionada &c : m_contas)
        contas << c.conta;
    gravaPara(empresa, m_plano, contas);
}

// Copies the selection in memory, saved or not, and leaves the object's own company and chart
// untouched.
void TSelectContas::replicaChecked(int empresa)
{
    if (empresa <= 0 || m_plano <= 0 || m_empresaCarregada <= 0)
        return;
    const int destino = TEmpresasMGR::GetCodigoPlanoContas(parent(), empresa);
    if (destino <= 0)
        return;
    QList<int> contas;
    if (destino == m_plano) {
        for (const TContaSelecionada &c : m_contas)
            contas << c.conta;
    } else {
        // Another chart: the accounts of the same classifications there.
        QStringList classificacoes;
        for (const TContaSelecionada &c : m_contas)
            classificacoes << c.classificacao;
        contas = selecaoContas::ContasPorClassificacao(conexao(), destino, classificacoes);
    }
    gravaPara(empresa, destino, contas);
}

bool TSelectContas::AdicionaConta(int plano, int conta)
{
    // Another chart is refused only while the list holds accounts, since one list can't mix two
    // charts.
    if (plano <= 0 || (m_plano > 0 && plano != m_plano && !m_contas.empty()))
        return false;
    const std::optional<TContaSelecionada> achada = selecaoContas::Conta(conexao(), plano, conta);
    if (!achada)
        return false;
    const TContaSelecionada nova = *achada;
    // With the keys set and m_firstLoad cleared, a later Load for this company and chart keeps the
    // added account instead of reading the saved selection over it.
    m_plano = plano;
    m_empresaCarregada = Empresa();
    m_firstLoad = false;
    for (const TContaSelecionada &c : m_contas)
        if (c.conta == conta)
            return true;
    // Inserting at the upper bound keeps the order without a new sort. An account already in the
    // list has returned true above, with no signal.
    m_contas.insert(std::upper_bound(m_contas.begin(), m_contas.end(), nova, porClassificacao), nova);
    emit selecaoAlterada();
    return true;
}

void TSelectContas::RemoveConta(int plano, int conta)
{
    if (plano != m_plano)
        return;
    const auto it = std::find_if(m_contas.begin(), m_contas.end(), [conta](const TContaSelecionada &c) { return c.conta == conta; });
    if (it == m_contas.end())
        return;
    // m_plano stays even when the last account goes, so the empty selection still belongs to its
    // chart and can be saved.
    m_contas.erase(it);
    emit selecaoAlterada();
}

} // namespace zorv
