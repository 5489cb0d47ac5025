/*
 * Produces the formula statements attached to the ECD by driving a hidden report screen. The
 * constructor sets the inherited report fields from the export's choices, works out the periods
 * and the company list, and then calls GeraExportacao, so the output exists when construction
 * ends. GeraExportacao walks the ticked plans and, for each period, fills the edits, picks a
 * title, runs the inherited report and adds the resulting file to the attachment list. FTitulo,
 * FPeriodoRel and the parser are shared state that the report run relies on, so they must be set
 * before it.
 */
#include "sped_ecd/uExportacaoEcdSpedDemonstrativo.h"

#include "platform/accounting/PeriodoTrimestral.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TParserZorvanta.h"
#include "platform/report/DemonstrativoFormulas.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QListWidget>

namespace zorv {

TTipoFormula TTipoFormula::De(const QListWidgetItem *item)
{
    TTipoFormula t;
    if (item) {
        // An item without this role yields an invalid QVariant, and toInt would turn that into 0.
        // The check keeps -1, which tipoDoItem takes as a sign to read the kind from the plan.
        const QVariant v = item->data(PapelTipoFormula);
        if (v.isValid())
            t.TipoFor = v.toInt();
    }
    return t;
}

void TTipoFormula::Grava(QListWidgetItem *item, int tipoFor)
{
    if (item)
        item->setData(PapelTipoFormula, tipoFor);
}

TfrExportacaoEcdSpedDemonstrativo::TfrExportacaoEcdSpedDemonstrativo(
    QWidget *owner, int empresa, int tipoPeriodo, TEdit_Date_Padrao_QZM *dataIni, TEdit_Date_Padrao_QZM *dataFim,
    bool exportaZeradas, QListWidget *checkListPlaFormula, QListWidget *checkListJ800, int livro,
    TInconsistencias_QZM *inconsistencias, QAbstractButton *saldoAnteriorAnual)
    : TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta(owner)
{
    setObjectName(QStringLiteral("frExportacaoEcdSpedDemonstrativo"));
    setWindowTitle(QStringLiteral("Exportação demonstrativo Sped"));
    // A child widget of the export screen that is never shown.
    setWindowFlag(Qt::Window, true);
    FOpenExpForm = false;
    // Runs in this constructor's body, so virtual calls made from here reach this class's
    // overrides. It comes before the lines below, which use the inherited controls.
    Inicializar();

    // The periods are dates, not years.
    edAnoIni->SetTipoData(tdData);
    edAnoFin->SetTipoData(tdData);

    FEmpresa = empresa;
    edCODEMP->SetValorInteger(empresa);
    edCODEMP->Validar();

    FCheckListPlaFormula = checkListPlaFormula;
    FCheckListJ800 = checkListJ800;
    ckCtaZer->setChecked(exportaZeradas);
    ckIgnZer->setChecked(true);
    rgContabilizacao->SetItemIndex(livro);
    FSaldoAnteriorAnual = saldoAnteriorAnual;
    edPerAntIni->SetData(QDate());
    edPerAntFin->SetData(QDate());
    // Ticks the sequence entries whose stored value is 2; the other entries keep the state they
    // had.
    for (int i = 0; i < clSequencia->count(); ++i)
        if (clSequencia->item(i)->data(Qt::UserRole).toInt() == 2)
            clSequencia->item(i)->setCheckState(Qt::Checked);
    // With a findings list given, the parser is replaced by one that reports into it. Without one,
    // the existing parser stays in place.
    if (inconsistencias) {
        FInconsistencia = inconsistencias;
        FInconsistenciasRel = inconsistencias;
        delete FParser;
        FParser = new TParserZorvanta(this, inconsistencias);
    }

    const QDate inicio = dataIni ? dataIni->GetData() : QDate();
    const QDate fim = dataFim ? dataFim->GetData() : QDate();
    if (tipoPeriodo == 1) {
        // Each quarter returned becomes a period of its own, so two ticked plans over four
        // quarters lead to eight report runs. The other branch stores a single period with quarter
        // number 0.
        for (const TPeriodoTrimestral &t : fRetornaPeriodoTrimestral(inicio, fim))
            FPeriodoRel.push_back({t.trimestre, t.inicio, t.fim});
    } else {
        FPeriodoRel.push_back({0, inicio, fim});
    }

    QStringList empresas;
    for (const int e : TEmpresasMGR::GetListaEmpresaMatrizFilial(this, empresa))
        empresas << QString::number(e);
    // The report takes the companies as comma-separated text: codes 1 and 3 give "1,3". An empty
    // list falls back to the export's own company, so the text is not left empty.
    FEmpresasRel = empresas.isEmpty() ? QString::number(empresa) : empresas.join(QLatin1Char(','));

    // Must stay last: it reads the periods, company list, parser and options set above.
    GeraExportacao();
}

TfrExportacaoEcdSpedDemonstrativo::~TfrExportacaoEcdSpedDemonstrativo() = default;

void TfrExportacaoEcdSpedDemonstrativo::FormCreate()
{
    TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::FormCreate();
    pnEmpresa->hide();
    tlbRelatorio_Pai->hide();
    pnRelatorio_Padrao->hide();
    setMinimumSize(500, 300);
    setMaximumSize(500, 300);
}

void TfrExportacaoEcdSpedDemonstrativo::GetTitulo(int tipoFor)
{
    const QString titulo = TituloDemonstrativoFormulas(tipoFor);
    // An unknown kind has an empty title and leaves FTitulo as it was, so within one export it
    // keeps the title of the statement before it.
    if (!titulo.isEmpty())
        FTitulo = titulo;
}

QString TfrExportacaoEcdSpedDemonstrativo::GetIDSped(int tipoFor)
{
    switch (tipoFor) {
    case tpfDRE: return QStringLiteral("001 - ");
    case tpfDFC: return QStringLiteral("002 - ");
    case tpfDVA: return QStringLiteral("003 - ");
    default: return QStringLiteral("099 - ");
    }
}

QString TfrExportacaoEcdSpedDemonstrativo::PastaTemporaria()
{
    QString pasta = hostGlobals().applicationFolder;
    // Without a host folder, the folder of the running executable takes its place.
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    return QDir(pasta).filePath(QStringLiteral("Temp"));
}

QString TfrExportacaoEcdSpedDemonstrativo::fNameFormRel() { return QStringLiteral("frRelDemonstrativo"); }

QString TfrExportacaoEcdSpedDemonstrativo::getTituloRelatorio()
{
    return FTitulo + QStringLiteral(" de ") + edAnoIni->text().trimmed() + QStringLiteral(" a ") +
           edAnoFin->text().trimmed();
}

bool TfrExportacaoEcdSpedDemonstrativo::getSaldoAnteriorAnual()
{
    // The box belongs to the export screen; the QPointer turns null if it is destroyed, and the
    // answer is then false.
    return FSaldoAnteriorAnual && FSaldoAnteriorAnual->isChecked();
}

int TfrExportacaoEcdSpedDemonstrativo::tipoDoItem(const QListWidgetItem *item, int plano)
{
    const TTipoFormula t = TTipoFormula::De(item);
    // Zero and above are kinds carried by the item; below zero, the plan itself is asked through
    // the current parser.
    return t.TipoFor >= 0 ? t.TipoFor : TipoPlanoFormulas(*FParser, plano);
}

void TfrExportacaoEcdSpedDemonstrativo::GeraExportacao()
{
    if (!FCheckListPlaFormula || !FCheckListJ800)
        return;
    // The toolbar is hidden, but this button is still passed to the preview handler below as the
    // one that was clicked.
    spExportaWord->setEnabled(true);
    const QString pasta = PastaTemporaria();
    QDir().mkpath(pasta);
    // Cleared so that a title from before this export cannot reach the first file name.
    FTitulo.clear();
    FMostraMensagens = false;

    for (int i = 0; i < FCheckListPlaFormula->count(); ++i) {
        QListWidgetItem *item = FCheckListPlaFormula->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // The item at index 0 uses the parser left by the constructor; a ticked item further down
        // gets a new one, shared by all periods of that plan.
        if (i > 0) {
            delete FParser;
            FParser = new TParserZorvanta(this, FInconsistencia.data());
        }
        const QString texto = item->text();
        // The first dash ends the code: in "12 - Fluxo de caixa" it is at index 3, the left part
        // "12 " is trimmed to "12" and plano becomes 12. Without a dash the whole text is taken,
        // and text that is not a number gives plano 0.
        const int traco = texto.indexOf(QLatin1Char('-'));
        const QString codigo = (traco < 0 ? texto : texto.left(traco)).trimmed();
        const int plano = codigo.toInt();
        for (const TPeriodoRel &periodo : std::as_const(FPeriodoRel)) {
            // The dates go into the edits first because both the file name below and
            // getTituloRelatorio read their text.
            edAnoIni->SetData(periodo.Inicio);
            edAnoFin->SetData(periodo.Fim);
            edCODPFOR->SetValorInteger(plano);
            const int tipo = tipoDoItem(item, plano);
            GetTitulo(tipo);
            // The company is padded to four digits, so 12 appears as 0012. Plan, company and dates
            // in the name keep the files of different plans and quarters apart.
            const QString nome = QStringLiteral("Plano de fórmulas: ") + codigo + QStringLiteral(" - ") + FTitulo +
                                 QStringLiteral(" EMPRESA ") + QStringLiteral("%1").arg(FEmpresa, 4, 10, QLatin1Char('0')) +
                                 QStringLiteral(" de ") + edAnoIni->text().trimmed() + QStringLiteral(" a ") +
                                 edAnoFin->text().trimmed();
            setExportFileName(QDir(pasta).filePath(NomeArquivoValido(nome)));
            spPreviaImpressaoClick(spExportaWord);
            // A file is attached only when the report run set FPrint and left a written file name;
            // otherwise the loop goes on with the next period.
            if (FPrint && !ArquivoExportado().isEmpty()) {
                auto *anexo = new QListWidgetItem(GetIDSped(tipo) + ArquivoExportado(), FCheckListJ800);
                anexo->setFlags(anexo->flags() | Qt::ItemIsUserCheckable);
                anexo->setCheckState(Qt::Checked);
            }
        }
    }
}

} // namespace zorv
