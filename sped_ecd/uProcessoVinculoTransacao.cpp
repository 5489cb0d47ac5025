/*
 * Builds and runs the screen that links the accounting entries of a period to SPED transactions.
 * The constructor lays out the dates and options, and the values are read straight from those
 * widgets when needed. GetInconsistencia checks the period and its locks, InicioProcesso clears
 * the result of an earlier run, and FimProcesso hands the chosen values to a new link manager and
 * stores the count it returns. A year-end closing screen that opens this one can supply both dates
 * through SetListaObj.
 */
#include "sped_ecd/uProcessoVinculoTransacao.h"

#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/Periods.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The name the period locks know this screen by.
const QString kTelaVinculo = QStringLiteral("frProcessoVinculoTransacao");
const QString kDonoEncerramento = QStringLiteral("frEncExercicio");

// Turns a comma-separated list of company codes into numbers, in the order given. Blank,
// non-numeric, zero and negative parts are dropped: "3, x,,-1,7" gives 3 and 7. Repeated codes are
// kept.
QList<int> empresasDoTexto(const QString &lista)
{
    QList<int> empresas;
    for (const QString &parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int codigo = parte.trimmed().toInt(&ok);
        if (ok && codigo > 0)
            empresas << codigo;
    }
    return empresas;
}

} // namespace

TfrProcessoVinculoTransacao::TfrProcessoVinculoTransacao(QWidget *parent)
    : TfrProcesso_Empresa_Padrao_QZM(parent), FDono(parent)
{
    setObjectName(kTelaVinculo);
    setWindowTitle(QStringLiteral("Processo de vínculo de transação Sped"));
    auto *painel = new QVBoxLayout(pnCadastro_Padrao);
    painel->setContentsMargins(12, 8, 12, 8);
    // The two builders create the group boxes, so they must run before the addWidget calls below.
    montaPainelDatas();
    montaPainelOpcoes();
    painel->addWidget(gbDatas);
    painel->addWidget(rgVinculo);
    painel->addWidget(gbOpcoes);
    painel->addStretch(1);
    spConsulta->setVisible(true);
    spConsulta->setToolTip(QStringLiteral("Consulta vínculos"));
}

// Defaulted here and not in the header, because deleting FVinculos needs the full manager type,
// which the header only forward-declares.
TfrProcessoVinculoTransacao::~TfrProcessoVinculoTransacao() = default;

void TfrProcessoVinculoTransacao::montaPainelDatas()
{
    gbDatas = new QGroupBox(QStringLiteral("Datas"), pnCadastro_Padrao);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *grade = new QGridLayout(gbDatas);
    lbDataInicial = new QLabel(QStringLiteral("Inicial:"), gbDatas);
    lbDataInicial->setObjectName(QStringLiteral("lbDataInicial"));
    edDataInicial = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    lbDataInicial->setBuddy(edDataInicial);
    lbDataFinal = new QLabel(QStringLiteral("Final:"), gbDatas);
    lbDataFinal->setObjectName(QStringLiteral("lbDataFinal"));
    edDataFinal = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    edDataFinal->setEditInicial(edDataInicial);
    lbDataFinal->setBuddy(edDataFinal);
    grade->addWidget(lbDataInicial, 0, 0);
    grade->addWidget(edDataInicial, 0, 1);
    grade->addWidget(lbDataFinal, 0, 2);
    grade->addWidget(edDataFinal, 0, 3);
    grade->setColumnStretch(4, 1);
    connect(edDataInicial, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind kind) {
        if (isForwardExit(kind))
            edDataInicialExit();
    });
}

void TfrProcessoVinculoTransacao::montaPainelOpcoes()
{
    rgVinculo = new QGroupBox(QStringLiteral("Vínculo"), pnCadastro_Padrao);
    rgVinculo->setObjectName(QStringLiteral("rgVinculo"));
    auto *linha = new QHBoxLayout(rgVinculo);
    rbAutomatico = new QRadioButton(QStringLiteral("Automático"), rgVinculo);
    rbAutomatico->setObjectName(QStringLiteral("rbAutomatico"));
    rbManual = new QRadioButton(QStringLiteral("Manual"), rgVinculo);
    rbManual->setObjectName(QStringLiteral("rbManual"));
    // The button ids 0 and 1 match the values of TipoVinculo. The group box owns this object,
    // which draws nothing itself.
    auto *grupo = new QButtonGroup(rgVinculo);
    grupo->addButton(rbAutomatico, 0);
    grupo->addButton(rbManual, 1);
    // Ticked before the connection below is made, and idClicked answers user clicks only, so
    // rgVinculoClick cannot run here while ckRefazerTransacoes is still null.
    rbAutomatico->setChecked(true);
    linha->addWidget(rbAutomatico);
    linha->addWidget(rbManual);
    linha->addStretch(1);
    connect(grupo, &QButtonGroup::idClicked, this, [this](int) { rgVinculoClick(); });

    gbOpcoes = new QGroupBox(QStringLiteral("Opções"), pnCadastro_Padrao);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *opcoes = new QVBoxLayout(gbOpcoes);
    ckConsolidarMatrizFilial = new QCheckBox(QStringLiteral("Consolidar matriz e filiais"), gbOpcoes);
    ckConsolidarMatrizFilial->setObjectName(QStringLiteral("ckConsolidarMatrizFilial"));
    ckRefazerTransacoes = new QCheckBox(QStringLiteral("Refazer transações"), gbOpcoes);
    ckRefazerTransacoes->setObjectName(QStringLiteral("ckRefazerTransacoes"));
    opcoes->addWidget(ckConsolidarMatrizFilial);
    opcoes->addWidget(ckRefazerTransacoes);
}

int TfrProcessoVinculoTransacao::TipoVinculo() const { return rbManual->isChecked() ? 1 : 0; }

void TfrProcessoVinculoTransacao::rgVinculoClick()
{
    // The manual tree forms the transactions the user chooses: nothing of
    // the period is regrouped behind them.
    const bool manual = TipoVinculo() == 1;
    if (manual)
        ckRefazerTransacoes->setChecked(false);
    // Going back to automatic enables the box again but leaves it unticked; the earlier choice is
    // not remembered.
    ckRefazerTransacoes->setEnabled(!manual);
}

void TfrProcessoVinculoTransacao::edDataInicialExit()
{
    // While the final edit is the initial's partner it follows it to the
    // end of the month; once detached it keeps what it was given.
    if (edDataFinal->getEditInicial() != edDataInicial)
        return;
    const QDate inicio = edDataInicial->GetData();
    // An initial date of 10/02/2024 puts 29/02/2024 into the final edit, over whatever was there.
    // An invalid initial date leaves it unchanged.
    if (inicio.isValid())
        edDataFinal->SetData(lastDayOfMonth(anoMes(inicio)));
}

// The parameters are used only while the owner exists and is the closing screen; FDono is a
// QPointer, so it turns null if the owner is destroyed.
void TfrProcessoVinculoTransacao::SetListaObj(const TListaObj &lista)
{
    TfrProcesso_Empresa_Padrao_QZM::SetListaObj(lista);
    if (!FDono || FDono->objectName() != kDonoEncerramento)
        return;
    edCODEMP->setFocus(Qt::OtherFocusReason);
    if (auto *inicial = lista.As<TEdit_Date_Padrao_QZM>(0))
        edDataInicial->SetData(inicial->GetData());
    if (auto *final = lista.As<TEdit_Date_Padrao_QZM>(1))
        edDataFinal->SetData(final->GetData());
    edDataFinal->setEditInicial(nullptr);
}

void TfrProcessoVinculoTransacao::spConsultaClick()
{
    TfrProcesso_Empresa_Padrao_QZM::spConsultaClick();
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaVinculoTransacao"));
}

// True refuses the run. The base checks come first, then the period, then the locks, so the lock
// look-up works with two valid dates.
bool TfrProcessoVinculoTransacao::GetInconsistencia()
{
    if (TfrProcesso_Empresa_Padrao_QZM::GetInconsistencia())
        return true;
    if (edCODEMP->ValorInteger() <= 0)
        return false;
    const QDate inicio = edDataInicial->GetData();
    const QDate fim = edDataFinal->GetData();
    if (!inicio.isValid() || !fim.isValid()) {
        DlgWarOk(QStringLiteral("Informe o período."));
        (inicio.isValid() ? edDataFinal : edDataInicial)->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    // The lock component's own messages are off during the loop, so that several companies lead to
    // one message at most, the one below. The loop leaves by break, not return, because the
    // messages must be switched on again after it.
    BloqueioLancamento_Padrao_QZM->SetShowMessages(false);
    bool bloqueado = false;
    for (int empresa : empresasDoTexto(FEmpresas())) {
        if (BloqueioLancamento_Padrao_QZM->Execute(empresa, usuario, kTelaVinculo, inicio, fim)) {
            bloqueado = true;
            break;
        }
    }
    BloqueioLancamento_Padrao_QZM->SetShowMessages(true);
    if (!bloqueado)
        return false;
    DlgInfOk(hostGlobals().WP_NOMEUSUARIO +
             QStringLiteral(", você não tem permissão para gerar ou excluir \"Transações\" nesse período, verifique "
                            "os bloqueios de lançamentos e encerramentos de exercício."));
    return true;
}

QString TfrProcessoVinculoTransacao::GetMsgConfirmacaoProcesso()
{
    return QStringLiteral("Confirma o vínculo das transações Sped do período?");
}

void TfrProcessoVinculoTransacao::InicioProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::InicioProcesso();
    // From here until FimProcesso stores its result, TransacoesGeradas answers 0 instead of the
    // count of an earlier run.
    FVinculos.reset();
    FTransacoesGeradas = 0;
}

void TfrProcessoVinculoTransacao::FimProcesso()
{
    TfrProcesso_Empresa_Padrao_QZM::FimProcesso();
    // The manager is kept in a member, so it outlives this call and stays available until the next
    // run or the end of the screen.
    FVinculos.reset(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(this));
    // Read once, so the mode and the redo flag sent below agree: mode 1 sends false for the redo
    // flag whatever the box holds.
    const int tipo = TipoVinculo();
    FTransacoesGeradas = FVinculos->GerarTransacoes(this, edCODEMP->ValorInteger(), edDataInicial->GetData(),
                                                    edDataFinal->GetData(), tipo,
                                                    tipo == 0 && ckRefazerTransacoes->isChecked(), false,
                                                    ckConsolidarMatrizFilial->isChecked(), nullptr, 0);
}

// Makes the screen available under its class name. The finalization below must use the same text
// to take it out again.
void uProcessoVinculoTransacao_Initialization()
{
    RegisterClass<TfrProcessoVinculoTransacao>(QStringLiteral("TfrProcessoVinculoTransacao"));
}

void uProcessoVinculoTransacao_Finalization() { UnRegisterClass(QStringLiteral("TfrProcessoVinculoTransacao")); }

} // namespace zorv
