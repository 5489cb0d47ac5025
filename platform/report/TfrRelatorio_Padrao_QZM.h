#pragma once
// TfrRelatorio_Padrao_QZM: the root of the report screens. It owns the
// outputs (preview, printer, PDF and the exports), the report object FReport
// with its engine, the template library, the report functions and variables
// of the templates, and the per-user keeping of the screen's controls.
//
// Layout: the toolbar tlbRelatorio_Pai on top, then pnRelatorio_Padrao,
// where the subclass puts its options (LayoutRelatorio()). The bases below
// add the company bar and the period between them.
//
// Creation (a subclass's handlers call the inherited one first):
//   constructor            controls (subclasses build theirs in their own);
//   FormCreate             the base's report functions are registered; the
//                          subclass names its template library
//                          (setReportDll(FDllReportZrv)), registers its
//                          functions (addFunction) and user fields
//                          (setDefaultField);
//   FormShow (first time)  the controls are restored from the user's last
//                          values (ScreenUserConfig);
//   FormClose              the controls' values are kept for the user.
//
// Output. Every output button and export item is wired to
// spPreviaImpressaoClick(sender). A screen overrides it: it checks its
// options, fills its result, binds it to frxDBDados and calls the base's
// handler last with the same sender. The base, in this order:
//   1. ResetPrintType(sender) gives the kind (GetPrintType()); no sender
//      (ptNenhum) only prepares the report (steps 3-4) and stops;
//   2. an empty frxDBDados (or none) shows "Não há dados a serem impressos."
//      and stops;
//   3. loads the template (GetDefinicaoRelatorio: template fNameFormRel() of
//      the library named by setReportDll) and applies the screen's settings:
//      header and footer switches (FReport), sign presentation, orientation,
//      margins (FConfig), pictures (GetExportPicture) and the dot-matrix font;
//   4. sets the title (getTituloRelatorio; a report expression when
//      FTituloFormula is on, else a template text) and the data;
//   5. writes the output: the preview and the printer through the report
//      output service (ReportOutputService.h); a file kind asks the file
//      name with the dialog service's save picker (suggesting
//      GetNomeArquivoPDF() and the kind's extension; setExportFileName skips
//      the question once), writes it (CSV "sem quebra de página" in parts
//      of 1,048,576 lines) and says where it went;
//   6. setReportEndDoc, then setAfterExportPrint_Preview.
// A failure (a missing template, a template error, a file that cannot be
// written) is shown as an error and leaves no half-written file.
//
// Permission (TfrSimples_QZM): every output but the preview needs
// pmImprimir. Without it spImpressora, spPDF, spExportar and spEmail stay
// disabled (setButtonsState included), any other way to them (keys, a
// report sequence, a subclass's call) is refused with the user's name and
// ", você não tem permissão para imprimir ou exportar nesta tela.", and the
// preview opens without its print button.
//
// Functions and variables of the templates. addFunction registers a report
// function; its calls arrive with the upper-cased name at UserFunction
// (virtual: a screen answers its names and passes the others to its base;
// an unanswered name gives an empty result). The base answers its own
// functions before any screen: CampoIdiomaItens(key), getNumeroPagina(page),
// getTextoPagina(page, total) and FormatReferencia(yyyymm). A variable the
// template names (<Nome> or [Nome] when no field has that name) arrives at
// frxUserDataSetGetValue (virtual: the base answers first, then the screen):
// the base answers the title, the company, the period, the user, the page
// block, the print switches, the language items ("C_TOTAL") and any name of
// a control of the screen (its value); see TfrRelatorio_Padrao_QZM.cpp.

#include "platform/db/TLogEvent.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExports.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportTypes.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>
#include <vector>

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace zorv {

class ClientDataSet;
class ReportDataSource;
class TRelatorioQZM;
class TScreenUserConfig;
class Toolbar;

// The period of the report, for screens without period edits.
struct TDadosRelatorioQZMReport {
    QDate DataInicial;
    QDate DataFinal;
};

// What a report sequence hands each report before exporting it.
struct TDadosSequenciaRelatorio {
    int Empresa = 0;
    int Sequencia = 0;
    QDate DataInicial;
    QDate DataFinal;
    QDate DataEmissao;
};

// How a screen wants to be opened by a report sequence.
enum TOpcaoAberturaTela { oaCarregarDepoisDaEmpresa };
struct TDadosAberturaTela {
    QList<TOpcaoAberturaTela> OpcoesDeAbertura;
    bool Contem(TOpcaoAberturaTela opcao) const { return OpcoesDeAbertura.contains(opcao); }
};

// The export presets the screens set before filling a report. Our exports
// write the report's columns, one line per data row, without page bands,
// blank lines or page breaks, so these presets hold without effort; they
// are kept because screens set and read them (the file name above all).
struct TExportFiltroXLSX {
    bool EmptyLines = false;
    bool PageBreaks = false;
    QString FileName;          // the last file written
};
struct TExportFiltroXLS {
    bool EmptyLines = false;
    bool SuppressPageHeadersFooters = true;
    QString FileName;
};
struct TExportFiltroODS {
    bool EmptyLines = false;
    bool SingleSheet = true;
    QString FileName;
};
struct TExportFiltroCSV {
    bool SuppressPageHeadersFooters = true;
    QChar Separator = u';';
    bool ByteOrderMark = true;   // spreadsheets read the accents right
    QString FileName;            // the (first) file written
    QStringList Arquivos;        // every part written
};

// The report configuration of the screen (FConfig).
struct TConfigRelatorioQZM {
    struct TValores {
        // Negative amounts: 0 "-1.234,56", 1 "1.234,56-", 2 "(1.234,56)",
        // 3 amounts followed by D or C (the templates write those; minus here).
        int Sinais = 0;
    } Valores;
    struct TPagina {
        struct TTitulo {
            bool PadraoMaiusculo = false;   // the title in capitals
        } Titulo;
        int Orientacao = -1;       // -1 the template's, 0 portrait, 1 landscape
        int NumeroInicial = 1;     // number of the first page (book pages go on)
        bool Folha = false;        // numbered as sheets: "Folha 12"
        bool FrenteVerso = false;  // front and back of a sheet share its number
    } Pagina;
};

class TfrRelatorio_Padrao_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrRelatorio_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrRelatorio_Padrao_QZM() override;

    // --- output ----------------------------------------------------------------------
    // See the header comment. sender: the pressed button or export item;
    // another control of the screen previews; null only prepares.
    virtual void spPreviaImpressaoClick(QObject *sender);
    // The kind of output a control asks for; it becomes the current kind.
    TPrintType ResetPrintType(QObject *control);
    TPrintType GetPrintType() const { return m_printType; }
    // Whether the current CSV export is the one without page breaks.
    bool GetCSVSemQuebraPagina() const { return m_csvSemQuebra; }
    // The control of each kind (the first one wired to it), for screens that
    // switch the output themselves.
    QObject *ControleDoTipo(TPrintType tipo) const;
    // The files the last output wrote (after PosProcessaExportacao).
    QStringList ArquivosGerados() const { return m_arquivos; }
    // Called once a file output has written its files, before they are kept
    // and announced: a screen that reworks them (splits a CSV into parts)
    // answers the files that remain, in order. The base keeps them as they are.
    virtual QStringList PosProcessaExportacao(TPrintType tipo, const QStringList &arquivos);
    // The most lines of one CSV file a spreadsheet opens whole (0 or 1: the
    // spreadsheet's own limit); tests lower it to see the parts.
    static void SetLimiteLinhasCSV(qint64 linhas);
    static qint64 LimiteLinhasCSV();
    // Splits a CSV export into parts of at most LimiteLinhasCSV() less
    // linhasReservadas records, each starting with the file's first line, and
    // tells the person once the parts exist. A failed split is shown and the
    // whole file kept. Answers the files left on disk, in order.
    QStringList DivideCSVEmPartes(const QString &arquivo, qint64 linhasReservadas = 0);
    // Asks the wide-report question (limite + ", para imprimir mais ... exportar?")
    // unless the output is already a spreadsheet; Yes switches to the Excel
    // export. False when the person said No.
    bool ConfirmaExportacaoPlanilha(const QString &limite);
    // The file name of the next file output (no question); used once.
    void setExportFileName(const QString &fileName) { m_exportFileName = fileName; }
    QString getExportFileName() const { return m_exportFileName; }
    // Exports the report as a report sequence does: BeforeExportarSequencia,
    // then the output of that kind into the file, without questions.
    virtual bool ExecutarSequencia(TPrintType tipo, const QString &arquivo, const TDadosSequenciaRelatorio &dados);

    // --- template ----------------------------------------------------------------------
    void setReportDll(const QString &library) { m_reportDll = library; }
    QString getReportDll() const { return m_reportDll; }
    // The template to print (virtual: a screen that builds its layout in code
    // overrides it). The base loads fNameFormRel() from the library.
    virtual ReportDefinition GetDefinicaoRelatorio();
    // Loads the template and prepares the engine (steps 3-4) without output.
    void PreparaRelatorio();

    // --- functions and variables ----------------------------------------------------------
    // declaration: "function Name(A: String; B: Integer): Boolean"; the calls
    // go to UserFunction (or to the handler given).
    void addFunction(const QString &declaration, const QString &category, const QString &description = QString());
    void addFunction(const QString &declaration, const QString &category, ReportEngine::UserFunction handler,
                     const QString &description);
    // Report functions: the name comes upper-cased, the arguments evaluated.
    virtual QVariant UserFunction(const QString &methodName, const QVariantList &params);
    // Report variables: the base answers first (value left invalid when it
    // does not know the name), then the screen.
    virtual void frxUserDataSetGetValue(const QString &name, QVariant &value);
    // A field of the user data set the templates may name (the screen answers it).
    void setDefaultField(const QString &name);
    QStringList getDefaultFields() const { return m_defaultFields; }

    // --- virtual slots, in order ------------------------------------------------------------
    void AfterAddButtons() override;
    // The observation recorded with the report's protocol (none by default).
    virtual QString ObservacaoProtocolo();
    void SetListaObj(const TListaObj &lista) override;
    // Before the report is exported as part of a report sequence.
    virtual void BeforeExportarSequencia(const TDadosSequenciaRelatorio &dados);
    // The suggested name of an exported file, without extension: the caption
    // + " de " + initial date + " até " + final date (dates dd-mm-aaaa).
    virtual QString GetNomeArquivoPDF();
    // Whether file exports keep the report's pictures (default true).
    virtual bool GetExportPicture();
    // The template name: the class name without its leading "T" ("frRelTeste").
    virtual QString fNameFormRel();
    // The title: TituloRel when set, else the caption.
    virtual QString getTituloRelatorio();
    // The company the report is about ("" at this level).
    virtual QString getNomeEmpresa();
    // The text of a language item in the report's language (Portuguese here).
    virtual QString GetCampoIdiomaItens(const QString &chave);

    // --- further hooks -------------------------------------------------------------------------
    // After a report was generated (any output).
    virtual void setReportEndDoc() {}
    // After the output was shown, printed or written.
    virtual void setAfterExportPrint_Preview() {}
    // Just before a file output is written (GetPrintType() says which).
    virtual void PreviewExport() {}
    // Whether the screen streams a large report from a row source (memory control).
    virtual bool UtilizaControlMemoryGeracao() { return false; }
    // How a report sequence opens this screen.
    virtual TDadosAberturaTela getDadosSelecionarSequencia() { return {}; }
    // The subject of an e-mailed report: the caption and the reference.
    virtual QString getDescricaoExportEmail(const QString &referencia);
    // Whether the page size and orientation may be changed (default true).
    virtual bool GetPodeAlterarTamanhoPagina() { return true; }
    // The period the report covers: true with both dates when it has one.
    virtual bool GetPeriodoRelatorio(QDate &inicial, QDate &final);
    // After the user's value of a control was restored (ScreenUserConfig).
    virtual void ScreenUserConfigAfterLoadComponent(TScreenUserConfig &config, QObject *component, const QString &value)
    {
        Q_UNUSED(config);
        Q_UNUSED(component);
        Q_UNUSED(value);
    }
    // A click (or double click) on a tagged object of the preview.
    virtual void ReportClickObject(const ReportClick &click) { Q_UNUSED(click); }
    virtual void ReportDoubleClickObject(const ReportClick &click) { Q_UNUSED(click); }

    // --- title ------------------------------------------------------------------------------------
    // The title as printed: getTituloRelatorio evaluated (FTituloFormula),
    // in capitals when FConfig asks. Evaluated by PreparaRelatorio.
    QString TituloAvaliado() const { return m_tituloAvaliado; }
    // Evaluates a title text now, as the base does.
    QString AvaliaTitulo(const QString &titulo, bool formula);

    // --- settings ---------------------------------------------------------------------------------
    void SetDadosEmpresaQZMReport(const TDadosRelatorioQZMReport &dados) { m_dados = dados; }
    TDadosRelatorioQZMReport GetDadosEmpresaQZMReport() const { return m_dados; }
    // yyyymm of the report's final date (the host's month when it has none).
    int GetRefRelatorio();
    // Margins (mm) and page of the next reports, over the template's.
    void fDefineMargem(qreal esquerda, qreal topo, qreal direita, qreal base);
    void fDefineTipoPagina(QPageSize::PageSizeId tamanho, QPageLayout::Orientation orientacao);
    // Whether the ODS export goes to a single sheet.
    bool isSingleSheet() const { return frxODSExport.SingleSheet; }
    // Protocol of the printed reports (no protocol service yet: the flag only).
    void SetProtocolar(bool protocolar);
    bool GetProtocolar() const { return m_protocolar; }
    // Enables or disables every output button and item.
    void setButtonsState(bool enabled);
    // Fits the screen's size to its contents.
    void setAjustaTela();
    // Puts the toolbar in its standard order: outputs, the screen's own
    // buttons, settings, then "Sair".
    void OrderToolbar();
    // The next show loads the user's values again.
    void ResetFirstLoad() { m_configCarregada = false; }
    // The user's values of the controls: loads / keeps them now.
    void CarregaBotoes();
    void salvaBotoes();
    // Writes an audit record of the report: action "Impressão", the caption,
    // the lines the screen put in FLogEvent and the text; FLogEvent is then emptied.
    void GravarLog(const QString &texto = QString());

    // The page number printed on page (1-based) and its caption, after FConfig.
    int NumeroPagina(int pagina) const;
    QString TextoPagina(int pagina, int total) const;

    // --- controls ----------------------------------------------------------------------------------
    Toolbar *tlbRelatorio_Pai = nullptr;
    QToolButton *spPreviaImpressao = nullptr;
    QToolButton *spImpressora = nullptr;
    QToolButton *spPDF = nullptr;
    QToolButton *spExportar = nullptr;
    QMenu *pmExportar = nullptr;
    QAction *spExportaPDF = nullptr;
    QAction *spExportaWord = nullptr;         // hidden: no Word writer
    QAction *spExportaWordDOCX = nullptr;     // hidden
    QAction *spExportaExcel = nullptr;
    QAction *spExportaExcelXLSXSemQuebraPag = nullptr;
    QAction *spExportaExcelXlsX = nullptr;    // the same item as spExportaExcelXLSXSemQuebraPag
    QAction *spExportaODS = nullptr;          // hidden: no ODS writer
    QAction *spExportaCSV = nullptr;
    QAction *spExportaCSVSemQuebraPag = nullptr;
    QAction *spExportaHTML = nullptr;
    QAction *spExportaTXT = nullptr;
    QToolButton *spEmail = nullptr;           // hidden: no e-mail service
    QToolButton *spConfiguracoes = nullptr;
    QMenu *pmConfiguracoes = nullptr;
    QAction *miPaisagem = nullptr;
    QActionGroup *agSinais = nullptr;
    QToolButton *spConfigPadraoRel = nullptr; // shown by the company bases
    QToolButton *spProtocolar = nullptr;      // hidden: no protocol service
    QToolButton *spConfigBaixaTarefa = nullptr; // hidden: the scheduler's part
    QToolButton *spCancelar = nullptr;
    QFrame *pnRelatorio_Padrao = nullptr;

    // --- report ---------------------------------------------------------------------------------------
    // The report's rows, bound by the screen before the base's preview.
    ClientDataSet *frxDBDados = nullptr;
    // Or a row source (large reports); when set it is used instead.
    ReportDataSource *frxFonteDados = nullptr;
    TRelatorioQZM *FReport = nullptr;
    TConfigRelatorioQZM FConfig;
    TExportFiltroXLSX frxXLSXExport;
    TExportFiltroXLS frxXLSExport;
    TExportFiltroODS frxODSExport;
    TExportFiltroCSV frxCSVExport;
    TScreenUserConfig *ScreenUserConfig = nullptr;
    // The title is a report expression (else a template text).
    bool FTituloFormula = false;
    // A title that replaces the caption.
    QString TituloRel;
    // Printed with a fixed-width font, as on a dot-matrix printer.
    bool FMatricial = false;
    // The names of the copies ("CopyName0", "CopyName1"), empty by default.
    QString ValorInicialCopyName;
    // The lines of the report's audit record (GravarLog).
    TLogEvent FLogEvent;

protected:
    // The product's template library.
    const QString FDllReportZrv = QString::fromLatin1(kBibliotecaRelatoriosZorvanta);

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;

    QVBoxLayout *LayoutTela() const { return m_layout; }
    QVBoxLayout *LayoutRelatorio() const { return m_layoutRelatorio; }
    // A button of the screen's own, before the settings buttons.
    QToolButton *AddBotao(const QString &name, const QString &caption, const QString &hint,
                          const QIcon &icon = QIcon());
    QWidget *SeparadorConfiguracoes() const { return m_sepConfig; }
    QWidget *SeparadorCancelar() const { return m_sepCancelar; }

    // Whether the report has rows to print.
    bool TemDados();

private:
    // One builder per toolbar group and panel, called in this order by the constructor.
    void montaBotoesSaida();
    void montaBotoesConfiguracao();
    void montaPainelRelatorio();
    void ligaSaida(QObject *control, TPrintType tipo, bool csvSemQuebra = false);
    void ligaFuncoesBase();
    QVariant despachaFuncao(const QString &upperName, const QVariantList &params);
    void executaSaida(TPrintType tipo);
    QString pedeArquivo(TPrintType tipo, bool *perguntou);
    QVariant valorControle(const QString &name) const;

    QVBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_layoutRelatorio = nullptr;
    QWidget *m_sepConfig = nullptr;
    QWidget *m_sepCancelar = nullptr;
    std::vector<std::tuple<QPointer<QObject>, TPrintType, bool>> m_saidas;
    TPrintType m_printType = ptVideo;
    bool m_csvSemQuebra = false;
    QString m_reportDll;
    QStringList m_defaultFields;
    QStringList m_arquivos;
    QString m_exportFileName;
    QString m_tituloAvaliado;
    TDadosRelatorioQZMReport m_dados;
    std::optional<QMarginsF> m_margens;
    std::optional<std::pair<QPageSize::PageSizeId, QPageLayout::Orientation>> m_pagina;
    bool m_protocolar = false;
    bool m_configCarregada = false;
    bool m_gerando = false;
};

} // namespace zorv
