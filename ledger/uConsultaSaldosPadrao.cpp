/*
 * Builds the common part of the account balance screens: the account row, an empty row for the
 * period, two options and a selections menu. FormCreate makes the calculator and FormClose
 * destroys it, so PassaOpcoes and BuscaSaldos need to run between the two. The menu's tick marks
 * are also the state of the selections: CentroCustos1Click sets the mark from the chooser,
 * AtualizaSelecoes colours the button from it, and PassaOpcoes reads it to decide whether the
 * ticked centres reach the calculator.
 */
#include "ledger/uConsultaSaldosPadrao.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TSaldosDAO.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaInteiros.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrConsultaSaldosPadrao::TfrConsultaSaldosPadrao(QWidget *parent) : TfrRelatorio_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaSaldosPadrao"));
    setWindowTitle(QStringLiteral("Consulta Saldos Padrão"));
    auto *linha = new QFrame(pnRelatorio_Padrao);
    linha->setObjectName(QStringLiteral("pnLinhaConta"));
    auto *h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    lbConta = new QLabel(QStringLiteral("Conta:"), linha);
    lbConta->setObjectName(QStringLiteral("lbConta"));
    edConta = new TEdit_Codigo_Search_ZorvantA(linha);
    edConta->setObjectName(QStringLiteral("edConta"));
    edConta->SetTypeCodeZorvantA(tcContasPlanoContas);
    edConta->SetEditMaster(edCODEMP);
    edConta->SetDigitos(4);
    edConta->SetAceitaRetornoNulo(true);
    edConta->setFixedWidth(70);
    lbConta->setBuddy(edConta);
    pnConta = novoPainelNome(linha, "pnConta");
    edConta->SetPainelDescricao(pnConta);
    h->addWidget(lbConta);
    h->addWidget(edConta);
    h->addWidget(pnConta, 1);
    LayoutRelatorio()->addWidget(linha);

    // Left empty for descendants to fill. TfrConsultaSaldosMensal casts this layout to
    // QHBoxLayout, so its type is part of the contract.
    m_periodo = new QFrame(pnRelatorio_Padrao);
    m_periodo->setObjectName(QStringLiteral("pnPeriodoSaldos"));
    auto *hp = new QHBoxLayout(m_periodo);
    hp->setContentsMargins(0, 0, 0, 0);
    LayoutRelatorio()->addWidget(m_periodo);

    auto *opcoes = new QFrame(pnRelatorio_Padrao);
    opcoes->setObjectName(QStringLiteral("pnOpcoesSaldos"));
    auto *ho = new QHBoxLayout(opcoes);
    ho->setContentsMargins(0, 0, 0, 0);
    GroupBox2 = new QGroupBox(QStringLiteral("Opções Saldo"), opcoes);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *hg = new QHBoxLayout(GroupBox2);
    ckIgnoraZera = novaCaixa(GroupBox2, "ckIgnoraZera", QStringLiteral("Ignorar Zeramento"), hg);
    ckSomaFormulas = novaCaixa(GroupBox2, "ckSomaFormulas", QStringLiteral("Somar Fórmulas nas Títulos"), hg);
    ho->addWidget(GroupBox2);
    spSelecoes = new QToolButton(opcoes);
    spSelecoes->setObjectName(QStringLiteral("spSelecoes"));
    spSelecoes->setText(QStringLiteral("Seleções"));
    spSelecoes->setAutoRaise(true);
    spSelecoes->setLayoutDirection(Qt::RightToLeft);   // the glyph on the right
    spSelecoes->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    spSelecoes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ho->addWidget(spSelecoes);
    ho->addStretch(1);
    LayoutRelatorio()->addWidget(opcoes);

    pmSelecoes = new QMenu(this);
    pmSelecoes->setObjectName(QStringLiteral("pmSelecoes"));
    CentroCustos1 = pmSelecoes->addAction(QStringLiteral("» Centro Custos"));
    CentroCustos1->setObjectName(QStringLiteral("CentroCustos1"));
    // Qt flips the mark of a checkable action before it emits triggered, so the click handlers
    // must set the mark themselves from the real state.
    CentroCustos1->setCheckable(true);
    Moedas1 = pmSelecoes->addAction(QStringLiteral("» Moedas"));
    Moedas1->setObjectName(QStringLiteral("Moedas1"));
    Moedas1->setCheckable(true);
    Frmulas1 = pmSelecoes->addAction(QStringLiteral("» Fórmulas"));
    Frmulas1->setObjectName(QStringLiteral("Frmulas1"));
    connect(spSelecoes, &QToolButton::clicked, this, [this] { spSelecoesClick(); });
    connect(CentroCustos1, &QAction::triggered, this, [this] { CentroCustos1Click(); });
    connect(Moedas1, &QAction::triggered, this, [this] { Moedas1Click(); });
    connect(Frmulas1, &QAction::triggered, this, [this] { Frmulas1Click(); });
}

TfrConsultaSaldosPadrao::~TfrConsultaSaldosPadrao() = default;

void TfrConsultaSaldosPadrao::FormCreate()
{
    TfrRelatorio_Empresa_Padrao_QZM::FormCreate();
    // Created here and not in the constructor, so Saldos() returns null until FormCreate has run.
    FSaldos = std::make_unique<TSaldosDAO>();
    SelecionaCentroCustos->SetEditEmpresa(edCODEMP);
    Moedas1->setChecked(TUtilMoedas::GetExisteSelecaoMoedas());
    AtualizaSelecoes();
}

void TfrConsultaSaldosPadrao::FormClose()
{
    // Saldos() is null again from here on, including while the base class closes.
    FSaldos.reset();
    TfrRelatorio_Empresa_Padrao_QZM::FormClose();
}

bool TUtilCentrosCusto::GetExisteSelecaoCentros(const TfrConsultaSaldosPadrao *tela, int, int)
{
    // A null screen counts as having no selection, and the two numbers are ignored.
    return tela && tela->GetExisteSelecaoCentros();
}

bool TfrConsultaSaldosPadrao::GetExisteSelecaoCentros() const { return CentroCustos1->isChecked(); }

void TfrConsultaSaldosPadrao::AtualizaSelecoes()
{
    // Nothing ties the colour to the marks, so this has to be called after code changes either of
    // them.
    QPalette p = spSelecoes->palette();
    p.setColor(QPalette::ButtonText, Moedas1->isChecked() || CentroCustos1->isChecked() ? Qt::red : Qt::black);
    spSelecoes->setPalette(p);
}

void TfrConsultaSaldosPadrao::spSelecoesClick() { pmSelecoes->popup(QCursor::pos()); }

void TfrConsultaSaldosPadrao::Moedas1Click()
{
    // The click has already flipped the mark; this puts the real state back before the form opens,
    // and the second call reads it again afterwards.
    Moedas1->setChecked(TUtilMoedas::GetExisteSelecaoMoedas());
    TPackages_Padrao_QZM launcher;
    launcher.CarregaForm(QStringLiteral("TfrCadSelecaoMoedas"), this);
    Moedas1->setChecked(TUtilMoedas::GetExisteSelecaoMoedas());
    AtualizaSelecoes();
}

void TfrConsultaSaldosPadrao::CentroCustos1Click()
{
    // Stays false when there is no company or it has no cost centres: the chooser is then not
    // opened and the mark that the click flipped is cleared.
    bool marcada = false;
    if (GetEmpresa() > 0 && SelecionaCentroCustos->getPossuiCC()) {
        SelecionaCentroCustos->getLista(QString(), true);
        const int marcados = SelecionaCentroCustos->GetCheckedCount();
        // Counts the items with tipo 1 as centres; other items in the list do not add to the
        // total.
        int centros = 0;
        const TListaCC *lista = SelecionaCentroCustos->getCC();
        for (int i = 0; i < lista->Count(); ++i)
            if (lista->Item(i).tipo == 1)
                ++centros;
        // None ticked and all ticked both mean no filter. With 8 centres, 3 ticked sets the mark,
        // while 0 or 8 leaves it off.
        marcada = marcados > 0 && marcados < centros;
    }
    CentroCustos1->setChecked(marcada);
    AtualizaSelecoes();
}

void TfrConsultaSaldosPadrao::BuscaSaldos()
{
    // The options must be in place before the calculation. A descendant that needs a different
    // calculation overrides this method and calls PassaOpcoes itself.
    PassaOpcoes();
    FSaldos->CalculaSaldos();
}

void TfrConsultaSaldosPadrao::PassaOpcoes()
{
    // The setters receive the values the controls have now, so later edits on the screen reach the
    // calculator only through another call. FSaldos must exist at this point.
    FSaldos->SetConnection(&ConexaoDoDono(this));
    FSaldos->SetCodEmp(GetEmpresa());
    FSaldos->SetConta(edConta->ValorInteger());
    FSaldos->SetIgnoraZeramento(ckIgnoraZera->isChecked());
    FSaldos->SetSomaFormulaTitulo(ckSomaFormulas->isChecked());
    FSaldos->SetSelecaoMoedas(TUtilMoedas::GetExisteSelecaoMoedas());
    const bool centros = TUtilCentrosCusto::GetExisteSelecaoCentros(this, 0, 0);
    FSaldos->SetSelecaoCentroCusto(centros);
    // Without the mark an empty list goes out even if centres are ticked: with all 8 of 8 ticked,
    // the flag is false and no codes are passed.
    FSaldos->SetCentrosCusto(centros ? SelecionaCentroCustos->getCC()->GetCheckedCodigos() : QList<int>());
}

void uConsultaSaldosPadrao_Initialization()
{
    // The string is the key in the class registry, so the finalization has to remove the class
    // under the same name.
    RegisterClass<TfrConsultaSaldosPadrao>(QStringLiteral("TfrConsultaSaldosPadrao"));
}

void uConsultaSaldosPadrao_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaSaldosPadrao")); }

} // namespace zorv
