/*
 * Runs the routine that finds what keeps the previous month's automatic depreciation from being
 * posted, and lists the rows it leaves in its work table. FormCreate fixes the period and the base
 * query, lets the base class open the list, and then makes the first run. The update button
 * repeats that run with the same period strings. Both go through AtualizarInconsistencias, which
 * runs the routine on the connection of FSQLDAO, so that manager must have been created first.
 */
#include "entry_maintenance/uConsultaInconDepAuto.h"

#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
constexpr const char *kClasseConsultaInconDepAuto = "TfrConsultaInconDepAuto";

// The host's current date (the clock, or the date a test sets).
QDate WP_DATA_ATUAL() { return TEdit_Date_Padrao_QZM::Hoje(); }
} // namespace

TfrConsultaInconDepAuto::TfrConsultaInconDepAuto(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaInconDepAuto"));
    setWindowTitle(QStringLiteral("Consulta de inconsistências da depreciação automática"));
    resize(820, 480);
    lbCronometro = new QLabel(this);
    lbCronometro->setObjectName(QStringLiteral("lbCronometro"));
    layoutTela->addWidget(lbCronometro);
}

TfrConsultaInconDepAuto::~TfrConsultaInconDepAuto() = default;

TDAOFactory *TfrConsultaInconDepAuto::SetDAOFactory()
{
    FSQLDAO = TSQLMGR::CreateMgr(this);
    FSQLDAO->setObjectName(QStringLiteral("FSQLDAO"));
    return FSQLDAO;
}

void TfrConsultaInconDepAuto::FormCreate()
{
    TInconDepAutoMGR::Registra();
    // The period is worked out once, here. A window left open past the end of a month keeps
    // running the routine for the month it was opened with.
    const PeriodoInconDepAuto p = PeriodoInconDepAuto::DoMesAnterior(WP_DATA_ATUAL());
    FReferencia = p.FReferencia;
    FDiaInicial = p.FDiaInicial;
    FDiaFinal = p.FDiaFinal;
    FDiaAtual = p.FDiaAtual;
    // The listing of the work table is the base query, so the search line
    // and the filters work on it.
    SetFilterSearch(TInconDepAutoMGR::SelectInconsistencias());
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->ClearColunas();
    grGrid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 80);
    grGrid->AddColuna(QStringLiteral("BDNOMEMP"), QStringLiteral("Nome"), 260);
    grGrid->AddColuna(QStringLiteral("BDINCONSISTENCIA"), QStringLiteral("Inconsistência"), 440);
    AtualizarInconsistencias();
}

void TfrConsultaInconDepAuto::AfterAddButtons()
{
    TfrConsulta_Padrao_QZM::AfterAddButtons();
    spAtualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    spAtualizar->setProperty("Picture", QStringLiteral("spAtualizaConfOnline"));
    tbBarraConsulta->SetHint(spAtualizar, QStringLiteral("Atualizar inconsistências (F5)"));
}

void TfrConsultaInconDepAuto::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // This follows the base's FormShow, so the buttons end up hidden whatever visibility the base
    // gave them. The rows come from the routine and are not edited here.
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos})
        if (b)
            b->setVisible(false);
}

void TfrConsultaInconDepAuto::pLigaCronometro() { m_cronometro.start(); }

void TfrConsultaInconDepAuto::ShowCronometro(const QString &caption)
{
    // Before the first start the timer is not valid, and the time shown is zero.
    const qint64 ms = m_cronometro.isValid() ? m_cronometro.elapsed() : 0;
    // The milliseconds are padded to three digits: 4007 ms gives 4 and 7, shown as "4,007 s" and
    // not "4,7 s".
    lbCronometro->setText(caption + QStringLiteral("%1,%2 s").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0')));
}

bool TfrConsultaInconDepAuto::AtualizarInconsistencias()
{
    {
        auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
        if (status)
            status->setPrimaryStatusLabel(QStringLiteral("Gerando inconsistências..."));
        // The guard closes the status window when the inner block ends, on success as on the early
        // return after an error.
        auto fecha = aoSair([&] {
            if (status)
                status->Finalize();
        });
        pLigaCronometro();
        try {
            TInconDepAutoMGR::GerarInconsistencias(FSQLDAO->GetConnection(),
                                                   {FReferencia, FDiaInicial, FDiaFinal, FDiaAtual});
        } catch (const std::exception &e) {
            DlgErrOk(QString::fromUtf8(e.what()));
            return false;
        }
        ShowCronometro(QStringLiteral("Geração de inconsistências: "));
    }
    // A list that is not open has nothing to read again, but the run still counts as done.
    if (FSQLDAO->Active())
        Select_Consulta();
    return true;
}

void TfrConsultaInconDepAuto::spAtualizarClick() { AtualizarInconsistencias(); }

void uConsultaInconDepAuto_Initialization() { RegisterClass<TfrConsultaInconDepAuto>(QString::fromLatin1(kClasseConsultaInconDepAuto)); }

void uConsultaInconDepAuto_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseConsultaInconDepAuto)); }

} // namespace zorv
