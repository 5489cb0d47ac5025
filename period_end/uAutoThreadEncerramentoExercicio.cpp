/*
 * Runs a closing without a user by turning the task's parameters into dates and operating a hidden
 * closing screen. Execute reads the parameters, CalculaPeriodo derives the period, and encerra
 * fills the screen in the order a user would, calling each exit or click handler itself before
 * moving on. The order matters, because later steps read what earlier handlers prepared. Errors
 * leave as exceptions, so the final log line is written only after encerra returns normally.
 */
#include "period_end/uAutoThreadEncerramentoExercicio.h"

#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "period_end/uEncExercicio.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Periods.h"
#include "platform/rtl/ReferenciasMensais.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include <memory>

namespace zorv {

namespace {

// The scheduler's value of "periodicidade" that closes the whole year
// whatever the preparation.
constexpr int kPeriodicidadeAnual = 9;

// The screen's periodicity items the task may choose.
constexpr int kApuracaoAnual = 1;
constexpr int kApuracaoTrimestral = 2;
constexpr int kApuracaoMensal = 3;

// StrToInt: a parameter that must be a number.
int parametroInteiro(const QString &nome, const QString &valor)
{
    // Surrounding spaces are accepted, but an empty text or one such as 12a raises an error that
    // names the parameter.
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    if (!ok)
        throw TErroException(QStringLiteral("O parâmetro %1 (\"%2\") não é um número inteiro válido.").arg(nome, valor));
    return n;
}

} // namespace

TAutoThreadEncerramentoExercicio::TAutoThreadEncerramentoExercicio(QObject *owner) : TAutoThreadPushPadrao(owner) {}

// Year, month and quarter are derived here: 202405 gives 2024, 5 and 2. Assigning FReferencia
// directly would leave the other three out of step.
void TAutoThreadEncerramentoExercicio::SetReferencia(int referencia)
{
    FReferencia = referencia;
    FAnoRef = yearOf(referencia);
    FMesRef = monthOf(referencia);
    FTrimestreRef = TrimestreDaReferencia(referencia);
}

// Works through the object's reference fields and changes them as it goes, so FReferencia
// afterwards is the month the calculation ended on, not always the parameter. Both checks come
// before the first change, so a refused parameter leaves the fields as they were.
TAutoThreadEncerramentoExercicio::TPeriodo TAutoThreadEncerramentoExercicio::CalculaPeriodo(int referencia,
                                                                                           int rgPreparacao,
                                                                                           int periodicidade)
{
    TPeriodo p;
    p.PeriodoApuracao = rgPreparacao + 1;
    if (p.PeriodoApuracao < kApuracaoAnual || p.PeriodoApuracao > kApuracaoMensal)
        throw TErroException(QStringLiteral("O parâmetro rgPreparacao deve ser 0 (anual), 1 (trimestral) ou 2 (mensal)."));
    if (!isValidAnoMes(referencia))
        throw TErroException(QStringLiteral("O parâmetro referencia (%1) não é um mês válido (aaaamm).").arg(referencia));
    SetReferencia(referencia);
    // Moving on one month makes a run in the last month of a period close that same period: 202412
    // becomes 202501, and the annual branch then closes 2024. With 202411 the month becomes
    // 202412, and the year closed is 2023.
    SetReferencia(IncReferencia(FReferencia));

    // The forced year changes only the dates. PeriodoApuracao keeps the quarterly or monthly item,
    // which encerra still uses to check the preparation and to set the screen.
    if (periodicidade == kPeriodicidadeAnual || p.PeriodoApuracao == kApuracaoAnual) {
        p.DataInicial = QDate(FAnoRef - 1, 1, 1);
        p.DataFinal = QDate(FAnoRef - 1, 12, 31);
    } else if (p.PeriodoApuracao == kApuracaoTrimestral) {
        // Reference 202403 has become 202404, in quarter 2, and stepping back gives quarter 1:
        // months 1 * 3 - 2 = 1 to 1 * 3 = 3, so January 1 to March 31. From 202401 the step also
        // crosses the year, giving October to December 2023.
        SetReferencia(GetDecTrimestreRef(FReferencia));
        p.DataInicial = firstDayOfMonth(FAnoRef * 100 + FTrimestreRef * 3 - 2);
        p.DataFinal = lastDayOfMonth(FAnoRef * 100 + FTrimestreRef * 3);
    } else {
        // Undoes the step forward, so the period is the month given in the parameter.
        SetReferencia(IncReferencia(FReferencia, -1));
        p.DataInicial = firstDayOfMonth(FReferencia);
        p.DataFinal = lastDayOfMonth(FReferencia);
    }
    return p;
}

void TAutoThreadEncerramentoExercicio::Execute()
{
    TAutoThreadPushPadrao::Execute();
    GravarLogGluvo(this, QStringLiteral("Iniciando o processo..."));
    const QString codEmpresa = GetParametro(QStringLiteral("cod_empresa"));
    const int empresa = parametroInteiro(QStringLiteral("cod_empresa"), codEmpresa);
    const int rgPreparacao = parametroInteiro(QStringLiteral("rgPreparacao"), GetParametro(QStringLiteral("rgPreparacao")));
    // StrToIntDef: an unreadable reference or periodicity counts as 0.
    const int referencia = GetParametro(QStringLiteral("referencia")).trimmed().toInt();
    const int periodicidade = GetParametro(QStringLiteral("periodicidade")).trimmed().toInt();

    // Done before any screen exists, so bad parameters stop the run early.
    const TPeriodo periodo = CalculaPeriodo(referencia, rgPreparacao, periodicidade);
    const QDate wDataInicial = periodo.DataInicial;
    const QDate wDataFinal = periodo.DataFinal;
    GravarLogGluvo(this, QStringLiteral("Data: ") + formatDMY(wDataInicial) + QStringLiteral(" a ") + formatDMY(wDataFinal));
    try {
        encerra(empresa, codEmpresa, periodo);
    } catch (const TErroException &) {
        // These two kinds are passed on first, so their messages are never replaced by the
        // cost-centre text below, even if they contain TLCC.
        throw;
    } catch (const EExceptionTratadaInformativa_QZM &) {
        throw;
    } catch (const std::exception &e) {
        // A database refusal about the cost-centre splits reads as the
        // company's cost-centre inconsistency.
        if (QString::fromUtf8(e.what()).contains(QLatin1String("TLCC"), Qt::CaseInsensitive))
            throw TErroException(QStringLiteral(" Empresa ") + codEmpresa +
                                 QStringLiteral(" possui inconsistências com relação ao Centro de custos"));
        throw;
    }
    GravarLogGluvo(this, QStringLiteral("Processo finalizado"));
}

// codEmpresa is used only in messages; empresa is the value the screen receives.
void TAutoThreadEncerramentoExercicio::encerra(int empresa, const QString &codEmpresa, const TPeriodo &periodo)
{
    const int wPeriodoApuracao = periodo.PeriodoApuracao;
    // Hidden, never shown; freed however the run ends.
    std::unique_ptr<TfrEncExercicio> wTela(new TfrEncExercicio(nullptr));
    wTela->SetNomeClasse(QStringLiteral("TfrEncExercicio"));
    wTela->Inicializar();
    wTela->FIsGLUVO = true;

    wTela->edCODEMP->SetValorInteger(empresa);
    if (!wTela->edCODEMP->Validar()) {
        const QString motivo = wTela->edCODEMP->GetMensagemInconsistencia();
        throw TErroException(motivo.isEmpty() ? QStringLiteral("Empresa %1 não cadastrada.").arg(codEmpresa) : motivo);
    }
    // Must run before the check below, which asks the screen for the company's online plan.
    wTela->edCODEMPExit();

    if (!TZORV_EMPRESAS_TENCEXE_PREPMGR::TemPreparacaoCompleta(wTela->PlanoOnline(), wPeriodoApuracao))
        throw TErroException(QStringLiteral("Não foram encontradas preparações de zeramento para a empresa ") + codEmpresa +
                             QStringLiteral(". Verifique as preparações."));

    // The combo's items 1 to 3 match PeriodoApuracao directly, so no conversion is needed.
    wTela->cbEncerramento->setCurrentIndex(wPeriodoApuracao);
    wTela->cbEncerramentoExit();
    wTela->ckPreparacao->setChecked(true);
    wTela->ckPreparacaoClick();
    wTela->ckTodasContas->setChecked(false);
    wTela->ckTodasContasClick();
    wTela->edDataIni->SetData(periodo.DataInicial);
    wTela->edDataIniExit();
    wTela->edDataFim->SetData(periodo.DataFinal);
    wTela->edDataFimExit();
    // The transfer date is filled only when the screen has enabled its field, and takes the last
    // day of the period.
    if (wTela->edDataTrans->isEnabled()) {
        wTela->edDataTrans->SetData(periodo.DataFinal);
        wTela->edDataTransExit();
    }
    wTela->lvLista->CheckAll(true);
    wTela->HabilitaZeramento();
    // HabilitaZeramento has just decided the button's state from the ticked list. Qt ignores
    // click() on a disabled button, so without this test the run would end as finished with
    // nothing closed.
    if (!wTela->spZeramento->isEnabled())
        throw EExceptionTratadaInformativa_QZM(
            QStringLiteral("A empresa %1 não tem contas de resultado para encerrar.").arg(codEmpresa));
    wTela->spZeramento->click();
}

void uAutoThreadEncerramentoExercicio_Initialization()
{
    RegisterClass<TAutoThreadEncerramentoExercicio>(QStringLiteral("TAutoThreadEncerramentoExercicio"), ClassKind::Task);
}

// The name must be the same text used in the registration above.
void uAutoThreadEncerramentoExercicio_Finalization()
{
    UnRegisterClass(QStringLiteral("TAutoThreadEncerramentoExercicio"));
}

} // namespace zorv
