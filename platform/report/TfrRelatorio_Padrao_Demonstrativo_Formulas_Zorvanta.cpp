/*
 * Computes a statement from a formula plan into FDados and sends it either to the inherited
 * preview and print path or to an RTF file. spPreviaImpressaoClick drives an output:
 * CalculaDemonstrativo gathers the screen's options and fills the rows, new findings are shown,
 * and then ExportaWord or the base's handler takes over. Findings go to the one list that
 * listaInconsistencias picks. FPrint and FArquivoExportado carry the outcome back to the caller.
 */
#include "platform/report/TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta.h"

#include "platform/accounting/TParserZorvanta.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/DemonstrativoFormulas.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportRtf.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace zorv {

TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta(
    QWidget *parent)
    : TfrRelatorio_Padrao_Formulas_Zorvanta(parent)
{
    auto *opcoes = new QGroupBox(QStringLiteral(" Opções "), pnRelatorio_Padrao);
    opcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *l = new QHBoxLayout(opcoes);
    auto *caixas = new QVBoxLayout;
    ckCtaZer = new QCheckBox(QStringLiteral("Imprimir contas zeradas"), opcoes);
    ckCtaZer->setObjectName(QStringLiteral("ckCtaZer"));
    ckIgnZer = new QCheckBox(QStringLiteral("Ignorar zeramento"), opcoes);
    ckIgnZer->setObjectName(QStringLiteral("ckIgnZer"));
    caixas->addWidget(ckCtaZer);
    caixas->addWidget(ckIgnZer);
    caixas->addStretch(1);
    clSequencia = new QListWidget(opcoes);
    clSequencia->setObjectName(QStringLiteral("clSequencia"));
    clSequencia->setMaximumHeight(90);
    // The sequence number travels in Qt::UserRole, so the caption can change freely. The number
    // cannot: GetColunaAnterior looks for 2.
    const auto coluna = [this](const QString &texto, int sequencia, bool marcada) {
        auto *item = new QListWidgetItem(texto, clSequencia);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, sequencia);
        item->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    };
    coluna(QStringLiteral("Saldo Atual"), 1, true);
    coluna(QStringLiteral("Saldo Anterior"), 2, false);
    l->addLayout(caixas);
    l->addWidget(clSequencia, 1);
    LayoutRelatorio()->addWidget(opcoes);

    FParser = new TParserZorvanta(this, inInconsistencias);
    FDados = new ClientDataSet(this);
    FDados->setObjectName(QStringLiteral("FDados"));
    // The statements export to Word as RTF.
    spExportaWord->setVisible(true);
}

TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::~TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta() = default;

QString TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetSequenciasMarcadas() const
{
    QStringList marcadas;
    for (int i = 0; i < clSequencia->count(); ++i) {
        const QListWidgetItem *item = clSequencia->item(i);
        if (item->checkState() == Qt::Checked)
            marcadas << item->data(Qt::UserRole).toString();
    }
    return marcadas.join(QLatin1Char(','));
}

bool TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetColunaAnterior() const
{
    // The list is split before the comparison so that a whole entry must match: "1,2" gives "1"
    // and "2". With nothing ticked the split yields one empty entry and the answer is false.
    return GetSequenciasMarcadas().split(QLatin1Char(',')).contains(QStringLiteral("2"));
}

QString TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetEmpresasDemonstrativo()
{
    return FEmpresasRel.trimmed().isEmpty() ? GetSelecaoFiliais() : FEmpresasRel;
}

bool TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetPeriodoRelatorio(QDate &inicial, QDate &final)
{
    // The inherited year rule applies only when both edits are in year mode. In any other mix the
    // two dates are taken as they stand, and the result is false if either is invalid.
    if (edAnoIni->TipoData() == tdAno && edAnoFin->TipoData() == tdAno)
        return TfrRelatorio_Padrao_Formulas_Zorvanta::GetPeriodoRelatorio(inicial, final);
    inicial = edAnoIni->GetData();
    final = edAnoFin->GetData();
    return inicial.isValid() && final.isValid();
}

int TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetTipoPlanoFormula()
{
    return TipoPlanoFormulas(*FParser, GetPlanoFormula());
}

TInconsistencias_QZM *TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::listaInconsistencias()
{
    // The QPointer becomes null when the caller's list is destroyed, so findings then fall back to
    // the screen's own list instead of a dead object.
    return FInconsistenciasRel ? FInconsistenciasRel.data() : inInconsistencias;
}

bool TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::CalculaDemonstrativo()
{
    TOpcoesDemonstrativoFormulas o;
    o.empresas = GetEmpresasDemonstrativo();
    o.plano = GetPlanoFormula();
    // Plan 0 means no plan, so an incomplete period leads to a run without a statement and not to
    // one over invalid dates.
    if (!GetPeriodoRelatorio(o.inicio, o.fim))
        o.plano = 0;
    o.colunaAnterior = GetColunaAnterior();
    // The previous period is used as typed only when both of its dates are valid. With just the
    // start filled in, the pair is handed over to be derived from the current period.
    if (o.colunaAnterior) {
        o.anteriorInicio = edPerAntIni->GetData();
        o.anteriorFim = edPerAntFin->GetData();
        if (!o.anteriorInicio.isValid() || !o.anteriorFim.isValid())
            PeriodoAnteriorDemonstrativo(o.inicio, o.fim, getSaldoAnteriorAnual(), o.anteriorInicio, o.anteriorFim);
    }
    o.contasZeradas = ckCtaZer->isChecked();
    o.ignoraZeramento = ckIgnZer->isChecked();
    o.contabilizacao = GetContabilizacao();
    FParser->CalcParams.DetalharParticipante = getDetalharParticipante();
    try {
        return CalculaDemonstrativoFormulas(*FParser, o, *FDados);
    } catch (const EZorvanta &e) {
        // Rows already computed are dropped so that no partial statement is left to print. The
        // error then becomes a line of the list, or goes on to the caller when there is no list to
        // hold it.
        FDados->EmptyDataSet();
        if (TInconsistencias_QZM *lista = listaInconsistencias())
            lista->Add_Erro(QStringLiteral("Plano de fórmulas %1: %2").arg(o.plano).arg(e.message()));
        else
            throw;
        return false;
    }
}

ReportDefinition TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::GetDefinicaoRelatorio()
{
    // A registered template wins. The shared layout is built per call because it depends on the
    // plan's kind and on whether the previous column is ticked.
    if (ReportLibrary::instance().hasTemplate(getReportDll(), fNameFormRel()))
        return TfrRelatorio_Padrao_Formulas_Zorvanta::GetDefinicaoRelatorio();
    return MontaLayoutDemonstrativo(GetTipoPlanoFormula(), GetColunaAnterior());
}

void TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::spPreviaImpressaoClick(QObject *sender)
{
    // Both results are reset first, so an early return below leaves "nothing produced" and not the
    // outcome of the previous run.
    FPrint = false;
    FArquivoExportado.clear();
    // The screen's own list speaks of this output only.
    if (!FInconsistenciasRel)
        inInconsistencias->Clear();
    TInconsistencias_QZM *lista = listaInconsistencias();
    // This count is the baseline, because a caller's list may already hold lines from earlier
    // outputs. With 3 lines before and 3 after nothing is shown; with 5 after, the list opens and
    // a refusal there ends the output.
    const int achados = lista ? lista->Count() : 0;
    CalculaDemonstrativo();
    frxDBDados = FDados;
    // What the evaluator found is shown before the statement; a wrong
    // formula prints nothing.
    if (FMostraMensagens && lista && lista->Count() > achados && !lista->Execute())
        return;
    if (sender && sender == spExportaWord) {
        ExportaWord();
        return;
    }
    if (!FMostraMensagens && !TemDados())
        return;
    TfrRelatorio_Padrao_Formulas_Zorvanta::spPreviaImpressaoClick(sender);
    FPrint = TemDados();
}

void TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::ExportaWord()
{
    // A caller exporting unseen (the ECD's statements) is not printing.
    if (FMostraMensagens && !TemPermissao(pmImprimir)) {
        RecusaPermissao(pmImprimir);
        return;
    }
    if (!TemDados()) {
        if (FMostraMensagens)
            DlgInfOk(QStringLiteral("Não há dados a serem impressos."));
        return;
    }
    QString arquivo = getExportFileName();
    // The preset name serves one export only. Clearing it here keeps the next export from writing
    // over the same file.
    setExportFileName(QString());
    bool perguntou = false;
    if (arquivo.isEmpty()) {
        if (!FMostraMensagens || !FOpenExpForm)
            return;
        arquivo = SalvarArquivoDlg(QStringLiteral("Salvar o relatório em RTF"),
                                   NomeArquivoValido(GetNomeArquivoPDF()) + QStringLiteral(".rtf"),
                                   QStringLiteral("Documentos RTF (*.rtf);;Todos os arquivos (*)"));
        if (arquivo.isEmpty())
            return;
        perguntou = true;
    }
    // The comparison ignores case: "dfc.RTF" is kept, while "dfc" becomes "dfc.rtf".
    if (!arquivo.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".rtf");
    try {
        PreparaRelatorio();
        ExportaRTF(FReport->Engine(), arquivo);
    } catch (const EDialogInTask &) {
        // This handler must stay ahead of the std::exception one, so that the exception reaches
        // the caller even when messages are on and is not turned into an error box.
        throw;
    } catch (const std::exception &e) {
        if (!FMostraMensagens)
            throw;
        DlgErrOk(QStringLiteral("Não foi possível gerar o relatório.\n") + QString::fromUtf8(e.what()));
        return;
    }
    // The results are set only after the file was written, so a failed export leaves the name
    // empty and FPrint false.
    FArquivoExportado = arquivo;
    FPrint = true;
    if (perguntou)
        DlgInfOk(QStringLiteral("Relatório gerado no arquivo ~%1~.").arg(arquivo));
    setReportEndDoc();
    setAfterExportPrint_Preview();
}

} // namespace zorv
