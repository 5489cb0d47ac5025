/*
 * Provides the common base of the report screens: a toolbar that chooses an output, a panel for
 * the options, and the run that turns a template and data into a preview, a printout or a file.
 * Each output control is registered with its type, and a click on it leads through ResetPrintType,
 * the permission and data checks, PreparaRelatorio and finally executaSaida. While the engine
 * works it calls back for functions and variables, which are answered from the settings, the
 * period, the language items or the screen's controls. PreparaRelatorio has to come before any
 * output, since it hands the engine its definition and data and evaluates the title. Screens adapt
 * the run through virtual methods, and the user's settings are loaded on the first show and saved
 * on close.
 */
#include "platform/report/TfrRelatorio_Padrao_QZM.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/TLogEvent.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportIdiomas.h"
#include "platform/report/ReportOutputService.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/Toolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zorv {

namespace {

// Decides three things at once: that executaSaida asks for a file name, that PreparaRelatorio may
// drop images, and that ExecutarSequencia accepts the type. A type added here also needs an entry
// in tipoArquivo and a case in executaSaida.
bool saidaDeArquivo(TPrintType tipo)
{
    switch (tipo) {
    case ptPDF:
    case ptXLS:
    case ptXLSX:
    case ptExportXLS:
    case ptCSV:
    case ptExportCSV:
    case ptTXT:
    case ptHTML: return true;
    default: return false;
    }
}

// Kinds the framework has no writer for: they are never offered.
bool saidaIndisponivel(TPrintType tipo)
{
    // The constructor still wires buttons to these types, so spPreviaImpressaoClick tests them
    // first and answers with a warning before anything is prepared.
    return tipo == ptDOC || tipo == ptDOCX || tipo == ptODS || tipo == ptRTF || tipo == ptEML;
}

struct TipoArquivo {
    QString extensao;   // without the dot
    QString filtro;
};

// The Excel types share the xlsx extension because executaSaida writes them all with exportXlsx.
// An unlisted type gets empty texts, which comExtensao would turn into a name ending in a bare
// dot, so callers pass file types only.
TipoArquivo tipoArquivo(TPrintType tipo)
{
    switch (tipo) {
    case ptPDF: return {QStringLiteral("pdf"), QStringLiteral("Arquivos PDF (*.pdf)")};
    case ptXLS:
    case ptXLSX:
    case ptExportXLS: return {QStringLiteral("xlsx"), QStringLiteral("Planilhas do Excel (*.xlsx)")};
    case ptCSV:
    case ptExportCSV: return {QStringLiteral("csv"), QStringLiteral("Arquivos CSV (*.csv)")};
    case ptTXT: return {QStringLiteral("txt"), QStringLiteral("Arquivos texto (*.txt)")};
    case ptHTML: return {QStringLiteral("html"), QStringLiteral("Páginas HTML (*.html *.htm)")};
    default: return {};
    }
}

// Appends the extension instead of replacing what follows the last dot, so dots inside a name
// survive: "balanco.2024" with "pdf" becomes "balanco.2024.pdf". The comparison ignores case, so
// "X.PDF" stays as it is, and "htm" is accepted where "html" is wanted.
QString comExtensao(const QString &arquivo, const QString &extensao)
{
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    if (sufixo == extensao || (extensao == QLatin1String("html") && sufixo == QLatin1String("htm")))
        return arquivo;
    return arquivo + QLatin1Char('.') + extensao;
}

// A title or caption made fit for a file name.
QString nomeArquivoValido(QString nome)
{
    // These characters are not allowed in Windows file names. Each one, like each control
    // character, becomes a dash, so "Razão 01/2024" turns into "Razão 01-2024"; simplified() then
    // trims the ends and joins runs of spaces.
    static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : nome)
        if (proibidos.contains(c) || c.unicode() < 32)
            c = u'-';
    return nome.simplified();
}

// Brackets of a text put back into a template print as themselves.
QString textoLiteral(const QString &texto)
{
    QString out = texto;
    // Only the opening bracket is doubled, since it is the one that starts an expression: "Saldo
    // [R$]" becomes "Saldo [[R$]".
    out.replace(QLatin1Char('['), QStringLiteral("[["));
    return out;
}

// Takes only the image objects out of the band; its texts and other objects stay where they are.
void removeImagens(ReportBand &band)
{
    std::erase_if(band.objects, [](const ReportObject &o) { return o.kind == ReportObjectKind::Image; });
}

} // namespace

// The order matters: montaBotoesSaida creates the toolbar that montaBotoesConfiguracao extends,
// and both must exist before ligaSaida connects their buttons. FReport has to be there before
// ligaFuncoesBase, which registers on its engine. Virtual methods are reached only from lambdas
// that run later, when the derived screen is complete.
TfrRelatorio_Padrao_QZM::TfrRelatorio_Padrao_QZM(QWidget *parent) : TfrSimples_QZM(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    montaBotoesSaida();
    montaBotoesConfiguracao();
    m_layout->addWidget(tlbRelatorio_Pai);
    montaPainelRelatorio();

    FReport = new TRelatorioQZM(this);

    // The order of registration counts, because ControleDoTipo returns the first match: for ptPDF
    // that is spPDF, not the menu item spExportaPDF.
    ligaSaida(spPreviaImpressao, ptVideo);
    ligaSaida(spImpressora, ptImpressora);
    ligaSaida(spPDF, ptPDF);
    ligaSaida(spExportaPDF, ptPDF);
    ligaSaida(spExportaWord, ptDOC);
    ligaSaida(spExportaWordDOCX, ptDOCX);
    ligaSaida(spExportaExcel, ptXLS);
    ligaSaida(spExportaExcelXLSXSemQuebraPag, ptXLSX);
    ligaSaida(spExportaODS, ptODS);
    ligaSaida(spExportaCSV, ptCSV);
    // Shares ptCSV with the button above; the extra flag is what tells them apart, and it makes
    // executaSaida set a limit of lines per file.
    ligaSaida(spExportaCSVSemQuebraPag, ptCSV, true);
    ligaSaida(spExportaHTML, ptHTML);
    ligaSaida(spExportaTXT, ptTXT);
    ligaSaida(spEmail, ptEML);
    connect(spCancelar, &QToolButton::clicked, this, [this] { close(); });
    connect(spProtocolar, &QToolButton::toggled, this, [this](bool on) { m_protocolar = on; });

    ligaFuncoesBase();
}

// The output buttons: preview, print, PDF, the export menu and e-mail.
void TfrRelatorio_Padrao_QZM::montaBotoesSaida()
{
    auto *tb = new Toolbar(this);
    tlbRelatorio_Pai = tb;
    tb->setObjectName(QStringLiteral("tlbRelatorio_Pai"));
    spPreviaImpressao = tb->AddButton(QStringLiteral("spPreviaImpressao"), QStringLiteral("Visualizar"),
                                      QStringLiteral("Visualizar o relatório na tela"), QStyle::SP_FileDialogContentsView,
                                      QKeySequence(Qt::Key_PageDown));
    spImpressora = tb->AddButton(QStringLiteral("spImpressora"), QStringLiteral("Imprimir"),
                                 QStringLiteral("Imprimir o relatório"), QStyle::SP_DialogSaveButton,
                                 QKeySequence(Qt::CTRL | Qt::Key_P));
    spPDF = tb->AddButton(QStringLiteral("spPDF"), QStringLiteral("PDF"), QStringLiteral("Gerar o relatório em PDF"),
                          QStyle::SP_FileIcon);
    spExportar = tb->AddButton(QStringLiteral("spExportar"), QStringLiteral("Exportar"),
                               QStringLiteral("Exportar o relatório para um arquivo"), QStyle::SP_DriveHDIcon);
    pmExportar = new QMenu(spExportar);
    pmExportar->setObjectName(QStringLiteral("pmExportar"));
    spExportar->setMenu(pmExportar);
    // InstantPopup opens the menu on a plain click, so spExportar produces no output of its own
    // and is not registered with ligaSaida.
    spExportar->setPopupMode(QToolButton::InstantPopup);
    auto item = [this](const char *name, const QString &caption) {
        QAction *a = pmExportar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    spExportaPDF = item("spExportaPDF", QStringLiteral("PDF"));
    spExportaWord = item("spExportaWord", QStringLiteral("Word"));
    spExportaWordDOCX = item("spExportaWordDOCX", QStringLiteral("Word DOCX"));
    spExportaExcel = item("spExportaExcel", QStringLiteral("Excel"));
    spExportaExcelXLSXSemQuebraPag = item("spExportaExcelXLSXSemQuebraPag", QStringLiteral("Excel XLSX"));
    // A second name for the same action, not a second menu item: hiding or disabling one affects
    // the other.
    spExportaExcelXlsX = spExportaExcelXLSXSemQuebraPag;
    spExportaODS = item("spExportaODS", QStringLiteral("ODS"));
    pmExportar->addSeparator();
    spExportaCSV = item("spExportaCSV", QStringLiteral("CSV"));
    spExportaCSVSemQuebraPag = item("spExportaCSVSemQuebraPag", QStringLiteral("CSV sem quebra de página"));
    pmExportar->addSeparator();
    spExportaHTML = item("spExportaHTML", QStringLiteral("HTML"));
    spExportaTXT = item("spExportaTXT", QStringLiteral("Texto"));
    // No writer for these: not offered.
    for (QAction *a : {spExportaWord, spExportaWordDOCX, spExportaODS})
        a->setVisible(false);
    spEmail = tb->AddButton(QStringLiteral("spEmail"), QStringLiteral("E-mail"),
                            QStringLiteral("Enviar o relatório por e-mail"), QStyle::SP_DirLinkIcon);
    spEmail->hide();
    // Preview is left out because viewing needs no print permission; spPreviaImpressaoClick
    // applies the same distinction when it runs.
    for (QToolButton *b : {spImpressora, spPDF, spExportar, spEmail})
        tb->SetPermissao(b, pmImprimir);
}

// The settings menu, the optional buttons and the exit.
void TfrRelatorio_Padrao_QZM::montaBotoesConfiguracao()
{
    Toolbar *tb = tlbRelatorio_Pai;
    m_sepConfig = tb->AddSeparator(QStringLiteral("spSeparadorConfiguracoes"));
    spConfiguracoes = tb->AddButton(QStringLiteral("spConfiguracoes"), QStringLiteral("Configurar"),
                                    QStringLiteral("Configurações do relatório"), QStyle::SP_FileDialogDetailedView);
    pmConfiguracoes = new QMenu(spConfiguracoes);
    pmConfiguracoes->setObjectName(QStringLiteral("pmConfiguracoes"));
    spConfiguracoes->setMenu(pmConfiguracoes);
    spConfiguracoes->setPopupMode(QToolButton::InstantPopup);
    miPaisagem = pmConfiguracoes->addAction(QStringLiteral("Orientação paisagem"));
    miPaisagem->setObjectName(QStringLiteral("miPaisagem"));
    miPaisagem->setCheckable(true);
    // Unchecking stores -1 and not 0. PreparaRelatorio reads 0 as forced portrait and 1 as
    // landscape, while -1 leaves the orientation of the template or of fDefineTipoPagina in place.
    connect(miPaisagem, &QAction::toggled, this, [this](bool on) { FConfig.Pagina.Orientacao = on ? 1 : -1; });
    QMenu *sinais = pmConfiguracoes->addMenu(QStringLiteral("Apresentação de sinais"));
    sinais->setObjectName(QStringLiteral("pmSinais"));
    agSinais = new QActionGroup(this);
    agSinais->setObjectName(QStringLiteral("agSinais"));
    const std::pair<const char *, QString> opcoesSinais[] = {
        {"miSinaisAntes", QStringLiteral("Sinal antes do valor: -1.234,56")},
        {"miSinaisDepois", QStringLiteral("Sinal depois do valor: 1.234,56-")},
        {"miSinaisParenteses", QStringLiteral("Entre parênteses: (1.234,56)")}};
    // The index is the value stored in FConfig.Valores.Sinais and read by the switch in
    // PreparaRelatorio, so the order of the options is fixed: 0 before, 1 after, 2 parentheses.
    for (int i = 0; i < 3; ++i) {
        QAction *a = sinais->addAction(opcoesSinais[i].second);
        a->setObjectName(QString::fromLatin1(opcoesSinais[i].first));
        a->setCheckable(true);
        // Checked before the connection is made, so setting the initial choice does not write to
        // FConfig.
        a->setChecked(i == 0);
        agSinais->addAction(a);
        connect(a, &QAction::toggled, this, [this, i](bool on) {
            // Choosing another option also fires toggled for the one being switched off; without
            // this test its index could overwrite the new choice.
            if (on)
                FConfig.Valores.Sinais = i;
        });
    }
    spConfigPadraoRel = tb->AddButton(QStringLiteral("spConfigPadraoRel"), QStringLiteral("Padrão"),
                                      QStringLiteral("Usar a configuração padrão da empresa"), QStyle::SP_DialogResetButton,
                                      QKeySequence(), true);
    spConfigPadraoRel->hide();
    spProtocolar = tb->AddButton(QStringLiteral("spProtocolar"), QStringLiteral("Protocolar"),
                                 QStringLiteral("Registrar o protocolo de entrega do relatório"),
                                 QStyle::SP_FileDialogInfoView, QKeySequence(), true);
    spProtocolar->hide();
    spConfigBaixaTarefa = tb->AddButton(QStringLiteral("spConfigBaixaTarefa"), QStringLiteral("Tarefa"),
                                        QStringLiteral("Configurar a baixa da tarefa"), QStyle::SP_FileDialogInfoView);
    spConfigBaixaTarefa->hide();
    m_sepCancelar = tb->AddSeparator(QStringLiteral("spSeparadorCancelar"));
    spCancelar = tb->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Sair"), QStringLiteral("Sair da tela"),
                               QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
}

// The panel the screens fill with their options.
void TfrRelatorio_Padrao_QZM::montaPainelRelatorio()
{
    pnRelatorio_Padrao = new QFrame(this);
    pnRelatorio_Padrao->setObjectName(QStringLiteral("pnRelatorio_Padrao"));
    pnRelatorio_Padrao->setFrameShape(QFrame::NoFrame);
    pnRelatorio_Padrao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layoutRelatorio = new QVBoxLayout(pnRelatorio_Padrao);
    m_layoutRelatorio->setContentsMargins(12, 10, 12, 10);
    m_layoutRelatorio->setSpacing(8);
    m_layout->addWidget(pnRelatorio_Padrao, 1);
}

TfrRelatorio_Padrao_QZM::~TfrRelatorio_Padrao_QZM() = default;

// Registers the control and routes its click to the common output path. The QPointer turns null
// when a screen deletes the control, so the list never holds a dangling pointer. An object that is
// neither button nor action is registered but not connected.
void TfrRelatorio_Padrao_QZM::ligaSaida(QObject *control, TPrintType tipo, bool csvSemQuebra)
{
    m_saidas.emplace_back(QPointer<QObject>(control), tipo, csvSemQuebra);
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        connect(b, &QAbstractButton::clicked, this, [this, control] { spPreviaImpressaoClick(control); });
    else if (auto *a = qobject_cast<QAction *>(control))
        connect(a, &QAction::triggered, this, [this, control] { spPreviaImpressaoClick(control); });
}

void TfrRelatorio_Padrao_QZM::ligaFuncoesBase()
{
    // The handlers capture this and call virtual methods, so the overrides of the derived screen
    // answer the templates. The declarations fix the parameters and defaults that a template may
    // use; the default Total of 0 makes TextoPagina leave out the "de N" part.
    ReportEngine &e = FReport->Engine();
    e.setGetValueHandler([this](const QString &name, QVariant &value) { frxUserDataSetGetValue(name, value); });
    auto handler = [this](const QString &name, const QVariantList &params) { return despachaFuncao(name, params); };
    e.addFunction(QStringLiteral("function CampoIdiomaItens(Chave: String): String"), QStringLiteral("QZM"), handler,
                  QStringLiteral("Retorna o texto do item de idioma no idioma do relatório."));
    e.addFunction(QStringLiteral("function getNumeroPagina(Pagina: Integer): Integer"), QStringLiteral("QZM"), handler,
                  QStringLiteral("Retorna o número impresso da página, conforme a numeração inicial do relatório."));
    e.addFunction(QStringLiteral("function getTextoPagina(Pagina: Integer; Total: Integer = 0): String"),
                  QStringLiteral("QZM"), handler,
                  QStringLiteral("Retorna o texto da numeração da página (\"Página 1 de 3\" ou \"Folha 12\")."));
    e.addFunction(QStringLiteral("function FormatReferencia(Referencia: Integer): String"), QStringLiteral("QZM"),
                  handler, QStringLiteral("Retorna a referência aaaamm no formato mm/aaaa."));
}

// --- creation and life -------------------------------------------------------------------------------

void TfrRelatorio_Padrao_QZM::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    // Created here and not in the constructor, so derived screens must call this FormCreate before
    // they register callbacks on ScreenUserConfig.
    ScreenUserConfig = new TScreenUserConfig(this);
    ScreenUserConfig->setObjectName(QStringLiteral("ScreenUserConfig"));
    ScreenUserConfig->OnAfterLoadComponent = [this](TScreenUserConfig &config, QObject *component,
                                                    const QString &value) {
        ScreenUserConfigAfterLoadComponent(config, component, value);
    };
}

void TfrRelatorio_Padrao_QZM::AfterAddButtons()
{
    // The ordering comes after the inherited step so that buttons added there also end up before
    // the closing group.
    TfrSimples_QZM::AfterAddButtons();
    OrderToolbar();
}

void TfrRelatorio_Padrao_QZM::FormShow()
{
    TfrSimples_QZM::FormShow();
    // The saved settings are loaded on the first show only; a later show would otherwise overwrite
    // what the user has changed meanwhile.
    if (!m_configCarregada && ScreenUserConfig) {
        m_configCarregada = true;
        CarregaBotoes();
    }
}

void TfrRelatorio_Padrao_QZM::FormClose()
{
    TfrSimples_QZM::FormClose();
    salvaBotoes();
}

void TfrRelatorio_Padrao_QZM::CarregaBotoes()
{
    if (!ScreenUserConfig)
        return;
    // The order is part of the rule: all components are added, the two buttons that must not be
    // remembered are excluded, and only then are the values loaded.
    ScreenUserConfig->AddAllComponents();
    ScreenUserConfig->AddNaoSalvar(spConfigPadraoRel);
    ScreenUserConfig->AddNaoSalvar(spProtocolar);
    ScreenUserConfig->LoadAll();
}

void TfrRelatorio_Padrao_QZM::salvaBotoes()
{
    // Saves only after a load. A screen closed without having been shown would otherwise replace
    // the user's stored values with the initial ones.
    if (ScreenUserConfig && m_configCarregada)
        ScreenUserConfig->Save();
}

void TfrRelatorio_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // Toolbar shortcuts are tried first, and Enter moves the focus only if none of them took the
    // key. TeclaTratada is called just when one of the two used it.
    if (tlbRelatorio_Pai->HandleKey(event) || Toolbar::MoveOnEnter(this, event))
        TeclaTratada();
}

void TfrRelatorio_Padrao_QZM::SetListaObj(const TListaObj &lista) { TfrSimples_QZM::SetListaObj(lista); }

QToolButton *TfrRelatorio_Padrao_QZM::AddBotao(const QString &name, const QString &caption, const QString &hint,
                                               const QIcon &icon)
{
    // The new button is moved in front of the settings separator, so a screen's own buttons stand
    // between the outputs and the settings in the order in which they were added.
    QToolButton *b = tlbRelatorio_Pai->AddButton(name, caption, hint, icon);
    tlbRelatorio_Pai->MoveBefore(b, m_sepConfig);
    return b;
}

void TfrRelatorio_Padrao_QZM::OrderToolbar()
{
    // The settings group and "Sair" close the row, whatever a screen added after them.
    for (QWidget *w : {m_sepConfig, static_cast<QWidget *>(spConfiguracoes), static_cast<QWidget *>(spConfigPadraoRel),
                       static_cast<QWidget *>(spProtocolar), static_cast<QWidget *>(spConfigBaixaTarefa), m_sepCancelar,
                       static_cast<QWidget *>(spCancelar)})
        tlbRelatorio_Pai->MoveBefore(w, nullptr);
}

void TfrRelatorio_Padrao_QZM::setButtonsState(bool enabled)
{
    for (auto &[control, tipo, semQuebra] : m_saidas) {
        Q_UNUSED(tipo);
        Q_UNUSED(semQuebra);
        if (auto *w = qobject_cast<QWidget *>(control.data()))
            w->setEnabled(enabled);
        else if (auto *a = qobject_cast<QAction *>(control.data()))
            a->setEnabled(enabled);
    }
    // Opens the export menu but is no output itself, so it is missing from m_saidas and is handled
    // separately. The settings buttons and the exit keep their state.
    spExportar->setEnabled(enabled);
}

void TfrRelatorio_Padrao_QZM::setAjustaTela() { adjustSize(); }

void TfrRelatorio_Padrao_QZM::SetProtocolar(bool protocolar)
{
    // Set directly as well as through the button, because toggled is not emitted when the button
    // already has the requested state.
    m_protocolar = protocolar;
    spProtocolar->setChecked(protocolar);
}

// --- output -----------------------------------------------------------------------------------------------

TPrintType TfrRelatorio_Padrao_QZM::ResetPrintType(QObject *control)
{
    // Cleared first, so the flag of an earlier CSV export does not carry over to another output.
    m_csvSemQuebra = false;
    if (!control) {
        m_printType = ptNenhum;
        return m_printType;
    }
    for (const auto &[c, tipo, semQuebra] : m_saidas)
        if (c == control) {
            m_printType = tipo;
            m_csvSemQuebra = semQuebra;
            return m_printType;
        }
    // Any other control of the screen (a button of its own) previews.
    m_printType = ptVideo;
    return m_printType;
}

// Skips the CSV variant without page breaks, so asking for ptCSV gives the plain CSV button. A
// type that no control was registered for gives null, as does a first match that was deleted
// meanwhile.
QObject *TfrRelatorio_Padrao_QZM::ControleDoTipo(TPrintType tipo) const
{
    for (const auto &[c, t, semQuebra] : m_saidas)
        if (t == tipo && !semQuebra)
            return c.data();
    return nullptr;
}

bool TfrRelatorio_Padrao_QZM::ConfirmaExportacaoPlanilha(const QString &limite)
{
    // A spreadsheet output needs no question. Otherwise a yes makes the type of spExportaExcel the
    // current one and returns true, while any other answer returns false and leaves the type as it
    // was.
    if (isSpreadsheetOutput(m_printType))
        return true;
    if (DlgConfSimNao(limite + QStringLiteral(", para imprimir mais que essa quantidade é necessário exportar para "
                                              "planilha eletrônica, deseja continuar e exportar?")) != mrYes)
        return false;
    ResetPrintType(spExportaExcel);
    return true;
}

bool TfrRelatorio_Padrao_QZM::TemDados()
{
    // The custom source takes precedence over the data set, as it does in PreparaRelatorio.
    // Reading one row is the only test used for it, and the second rewind gives that row back so
    // the report starts at the beginning. Without a source, a missing or closed data set counts as
    // no data.
    if (frxFonteDados) {
        frxFonteDados->rewind();
        std::vector<QVariant> row;
        const bool tem = frxFonteDados->next(row);
        frxFonteDados->rewind();
        return tem;
    }
    return frxDBDados && frxDBDados->Active() && !frxDBDados->IsEmpty();
}

void TfrRelatorio_Padrao_QZM::spPreviaImpressaoClick(QObject *sender)
{
    // Dialogs and the preview can process events while a report is running, so a second click may
    // arrive here; it is ignored until the first run ends.
    if (m_gerando)
        return;
    const TPrintType tipo = ResetPrintType(sender);
    // ExecutarSequencia reads this list to learn whether files were produced, so the result of an
    // earlier run must not remain in it.
    m_arquivos.clear();
    m_gerando = true;
    // Resets the flag in a destructor because the function has many exits, including exceptions; a
    // flag left set would block every later output of the screen.
    struct Fim {
        bool &flag;
        ~Fim() { flag = false; }
    } fim{m_gerando};
    try {
        if (saidaIndisponivel(tipo)) {
            DlgWarOk(QStringLiteral("A saída em %1 não está disponível.").arg(printTypeName(tipo)));
            return;
        }
        // With no sender the report is prepared and nothing is put out, and neither permission nor
        // data is checked.
        if (tipo == ptNenhum) {
            PreparaRelatorio();
            return;
        }
        // Looking at the report is reading it; anything that takes it away is printing.
        if (tipo != ptVideo && !TemPermissao(pmImprimir)) {
            RecusaPermissao(pmImprimir);
            return;
        }
        if (!TemDados()) {
            DlgInfOk(QStringLiteral("Não há dados a serem impressos."));
            return;
        }
        // Runs after the checks, so a refused or empty report costs no template loading.
        // executaSaida relies on the title evaluated here.
        PreparaRelatorio();
        executaSaida(tipo);
    } catch (const EDialogInTask &) {
        // Passed on unchanged so that the caller receives it; the general handler below would show
        // an error message in its place.
        throw;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível gerar o relatório.\n") + QString::fromUtf8(e.what()));
    }
}

void TfrRelatorio_Padrao_QZM::executaSaida(TPrintType tipo)
{
    ReportEngine &e = FReport->Engine();
    TPedidoSaidaRelatorio pedido;
    // Already evaluated by PreparaRelatorio, so the preview and the printer get the finished text
    // and not the formula.
    pedido.titulo = m_tituloAvaliado;
    pedido.parent = this;
    pedido.podeImprimir = TemPermissao(pmImprimir);
    // The callbacks hold a guarded pointer because they may be called after the screen is gone; a
    // click is then ignored.
    QPointer<TfrRelatorio_Padrao_QZM> self(this);
    pedido.onClick = [self](const ReportClick &c) {
        if (self)
            self->ReportClickObject(c);
    };
    pedido.onDoubleClick = [self](const ReportClick &c) {
        if (self)
            self->ReportDoubleClickObject(c);
    };

    if (tipo == ptVideo) {
        reportOutputService().preview(e, pedido);
    } else if (tipo == ptImpressora) {
        // When nothing was printed the closing hooks below are skipped. The same holds for an
        // export without a file name.
        if (!reportOutputService().print(e, pedido))
            return;
    } else if (saidaDeArquivo(tipo)) {
        bool perguntou = false;
        const QString arquivo = pedeArquivo(tipo, &perguntou);
        if (arquivo.isEmpty())
            return;
        // Called once the target is known and before the first byte is written, so a cancelled
        // dialog never reaches this hook.
        PreviewExport();
        QStringList arquivos;
        switch (tipo) {
        case ptPDF: e.exportPdf(arquivo); arquivos << arquivo; break;
        case ptXLS:
        case ptXLSX:
        case ptExportXLS: {
            XlsxOptions o;
            e.exportXlsx(arquivo, o);
            arquivos << arquivo;
            (tipo == ptXLSX ? frxXLSXExport.FileName : frxXLSExport.FileName) = arquivo;
            break;
        }
        case ptCSV:
        case ptExportCSV: {
            CsvOptions o;
            o.separator = frxCSVExport.Separator;
            o.byteOrderMark = frxCSVExport.ByteOrderMark;
            // Only the CSV button without page breaks sets a limit here. The export may then
            // return several files, which is why its result replaces the list instead of being the
            // requested name alone.
            o.maxLinesPerFile = m_csvSemQuebra ? kSpreadsheetMaxLines : 0;
            arquivos = e.exportCsv(arquivo, o);
            break;
        }
        case ptTXT: e.exportText(arquivo); arquivos << arquivo; break;
        case ptHTML: e.exportHtml(arquivo); arquivos << arquivo; break;
        default: break;
        }
        // What is announced and kept is what the screen left on disk.
        arquivos = PosProcessaExportacao(tipo, arquivos);
        // Recorded after the post-processing, so the settings name the files that remain, not one
        // that was split or renamed. value(0) gives an empty name if the list came back empty.
        if (tipo == ptCSV || tipo == ptExportCSV) {
            frxCSVExport.FileName = arquivos.value(0);
            frxCSVExport.Arquivos = arquivos;
        }
        m_arquivos = arquivos;
        // The message appears only when the user picked the file in the dialog. With a name set
        // beforehand, as in a sequence of reports, the export stays silent.
        if (perguntou) {
            if (arquivos.size() == 1)
                DlgInfOk(QStringLiteral("Relatório gerado no arquivo ~%1~.").arg(arquivos.first()));
            else
                DlgInfOk(QStringLiteral("Relatório gerado em %1 arquivos: ~%2~.")
                             .arg(arquivos.size())
                             .arg(arquivos.join(QStringLiteral(", "))));
        }
    } else {
        return;
    }
    // Reached after a preview, a completed print or a written file; the cancelled paths above have
    // already returned.
    setReportEndDoc();
    setAfterExportPrint_Preview();
}

namespace {
// One limit for the whole program, not per screen. It is atomic so that reading and changing it
// from different threads is well defined.
std::atomic<qint64> g_limiteLinhasCSV{kSpreadsheetMaxLines};
} // namespace

void TfrRelatorio_Padrao_QZM::SetLimiteLinhasCSV(qint64 linhas)
{
    // A limit of 1, 0 or less cannot be set: it restores kSpreadsheetMaxLines.
    g_limiteLinhasCSV = linhas > 1 ? linhas : kSpreadsheetMaxLines;
}

qint64 TfrRelatorio_Padrao_QZM::LimiteLinhasCSV() { return g_limiteLinhasCSV; }

QStringList TfrRelatorio_Padrao_QZM::DivideCSVEmPartes(const QString &arquivo, qint64 linhasReservadas)
{
    // splitCsvFile writes every part before it removes the original, and
    // counts records: a quoted field's line breaks stay in its record.
    const qint64 limite = std::max<qint64>(2, LimiteLinhasCSV() - linhasReservadas);
    CsvSplitResult partes;
    try {
        partes = splitCsvFile(arquivo, limite, true, frxCSVExport.Separator);
    } catch (const EReport &e) {
        // A failed split is reported but does not lose the export: the caller gets the original
        // file name back.
        DlgErrOk(e.message());
        return {arquivo};
    }
    if (partes.linesRead >= limite)
        DlgInfOk(QStringLiteral("O arquivo que está sendo exportado ultrapassa o limite de linhas do ^Excel.\rO relatório "
                                "será dividido em mais de um arquivo para realizar a exportação completa."));
    return partes.files;
}

QStringList TfrRelatorio_Padrao_QZM::PosProcessaExportacao(TPrintType, const QStringList &arquivos)
{
    // The base changes nothing. An override returns the files that exist afterwards, because
    // executaSaida announces and keeps exactly this list.
    return arquivos;
}

QString TfrRelatorio_Padrao_QZM::pedeArquivo(TPrintType tipo, bool *perguntou)
{
    const TipoArquivo t = tipoArquivo(tipo);
    *perguntou = false;
    // A name set in advance is used once and then cleared, so the next export asks the user again.
    // In that case perguntou stays false, which also silences the closing message.
    if (!m_exportFileName.isEmpty()) {
        const QString arquivo = comExtensao(m_exportFileName, t.extensao);
        m_exportFileName.clear();
        return arquivo;
    }
    const QString sugerido = comExtensao(GetNomeArquivoPDF(), t.extensao);
    QString arquivo = SalvarArquivoDlg(QStringLiteral("Salvar o relatório em %1").arg(printTypeName(tipo)), sugerido,
                                       t.filtro + QStringLiteral(";;Todos os arquivos (*)"));
    if (arquivo.isEmpty())
        return arquivo;
    *perguntou = true;
    // Applied again because the user may type a name without an extension in the dialog; "razao"
    // for PDF becomes "razao.pdf".
    return comExtensao(arquivo, t.extensao);
}

bool TfrRelatorio_Padrao_QZM::ExecutarSequencia(TPrintType tipo, const QString &arquivo,
                                                const TDadosSequenciaRelatorio &dados)
{
    // Comes first so that the period of the sequence is stored before the report is prepared. It
    // runs even when the type is then refused.
    BeforeExportarSequencia(dados);
    QObject *controle = ControleDoTipo(tipo);
    if (!controle || !saidaDeArquivo(tipo))
        return false;
    // The run goes through the same path as a click on the button, with the same checks; only the
    // file dialog is skipped, because pedeArquivo finds this name.
    setExportFileName(arquivo);
    spPreviaImpressaoClick(controle);
    // pedeArquivo normally consumes the name, but a run that stops earlier, for instance for lack
    // of data, leaves it set. Without this line the next manual export would silently write to
    // that file.
    m_exportFileName.clear();
    return !m_arquivos.isEmpty();
}

// --- template and engine ------------------------------------------------------------------------------------

ReportDefinition TfrRelatorio_Padrao_QZM::GetDefinicaoRelatorio()
{
    // The template is found by the name derived from the screen's class, so renaming the class
    // means renaming its template, unless fNameFormRel is overridden.
    return ReportLibrary::instance().load(m_reportDll, fNameFormRel());
}

// Works on a freshly loaded definition, so the changes of one run do not pile up in the next. The
// engine must have the definition and the data before the title is evaluated, since the title may
// refer to them.
void TfrRelatorio_Padrao_QZM::PreparaRelatorio()
{
    ReportDefinition def = GetDefinicaoRelatorio();
    FReport->AplicaFaixas(def);
    switch (FConfig.Valores.Sinais) {
    case 1: def.negativeStyle = NegativeStyle::TrailingMinus; break;
    case 2: def.negativeStyle = NegativeStyle::Parentheses; break;
    default: def.negativeStyle = NegativeStyle::Minus; break;
    }
    // The page set by the screen is applied first and the user's orientation second, so the menu
    // wins over fDefineTipoPagina. Screens with a fixed page skip both, but margins defined by the
    // screen still apply to them.
    if (GetPodeAlterarTamanhoPagina()) {
        if (m_pagina) {
            def.pageSize = QPageSize(m_pagina->first);
            def.orientation = m_pagina->second;
        }
        if (FConfig.Pagina.Orientacao == 0)
            def.orientation = QPageLayout::Portrait;
        else if (FConfig.Pagina.Orientacao == 1)
            def.orientation = QPageLayout::Landscape;
    }
    if (m_margens)
        def.margins = *m_margens;
    // Replaces only the family of the default font with a fixed-width one, so that characters line
    // up in columns; the size stays.
    if (FMatricial)
        def.font.setFamily(QStringLiteral("DejaVu Sans Mono"));
    // Previews and printouts always keep their images; only file outputs lose them, and only when
    // the screen's GetExportPicture says so. Group bands are stored apart from the page bands and
    // need their own loop.
    if (saidaDeArquivo(m_printType) && !GetExportPicture()) {
        for (ReportBand *b : {&def.pageHeader, &def.reportTitle, &def.columnHeader, &def.detail, &def.summary,
                              &def.pageFooter})
            removeImagens(*b);
        for (ReportGroup &g : def.groups) {
            removeImagens(g.header);
            removeImagens(g.footer);
        }
    }

    ReportEngine &e = FReport->Engine();
    e.setDefinition(std::move(def));
    // The same precedence as in TemDados, so the rows that were checked are the rows that get
    // printed.
    if (frxFonteDados)
        e.setDataSource(frxFonteDados);
    else
        e.setDataSet(frxDBDados);
    m_tituloAvaliado = AvaliaTitulo(getTituloRelatorio(), FTituloFormula);
    // The engine evaluates the definition's title again when it prints, so the finished text goes
    // back with its brackets escaped. A company name with a bracket in it would otherwise be read
    // as an expression.
    e.definition().title = textoLiteral(m_tituloAvaliado);
}

QString TfrRelatorio_Padrao_QZM::AvaliaTitulo(const QString &titulo, bool formula)
{
    ReportEngine &e = FReport->Engine();
    // An empty formula would become "[]", which has nothing to evaluate, so the empty title is
    // returned directly.
    if (formula && titulo.trimmed().isEmpty())
        return QString();
    QString texto;
    {
        // the title is evaluated in place and put back
        QScopedValueRollback<QString> avaliado(e.definition().title,
                                               formula ? QStringLiteral("[") + titulo + QStringLiteral("]") : titulo);
        texto = e.titleText();
    }
    // Upper case is applied to the result and not to the formula, where it would also change the
    // literals and names inside it.
    if (FConfig.Pagina.Titulo.PadraoMaiusculo)
        texto = texto.toUpper();
    return texto;
}

// --- functions and variables -------------------------------------------------------------------------------------

void TfrRelatorio_Padrao_QZM::addFunction(const QString &declaration, const QString &category,
                                          const QString &description)
{
    // Without a handler of its own, a screen's function arrives at the virtual UserFunction by its
    // name, so the screen has to override that method to answer it.
    addFunction(declaration, category,
                [this](const QString &name, const QVariantList &params) { return despachaFuncao(name, params); },
                description);
}

void TfrRelatorio_Padrao_QZM::addFunction(const QString &declaration, const QString &category,
                                          ReportEngine::UserFunction handler, const QString &description)
{
    FReport->Engine().addFunction(declaration, category, std::move(handler), description);
}

QVariant TfrRelatorio_Padrao_QZM::despachaFuncao(const QString &upperName, const QVariantList &params)
{
    // The base's own functions cannot be taken over by a screen.
    static const QStringList proprias = {QStringLiteral("CAMPOIDIOMAITENS"), QStringLiteral("GETNUMEROPAGINA"),
                                         QStringLiteral("GETTEXTOPAGINA"), QStringLiteral("FORMATREFERENCIA")};
    if (proprias.contains(upperName))
        return TfrRelatorio_Padrao_QZM::UserFunction(upperName, params);
    return UserFunction(upperName, params);
}

QVariant TfrRelatorio_Padrao_QZM::UserFunction(const QString &methodName, const QVariantList &params)
{
    // Parameters are read with value(), which gives an empty QVariant for a missing one, so a
    // short list needs no range check. A name that is not known here returns an invalid value.
    const QString nome = methodName.toUpper();
    if (nome == QLatin1String("CAMPOIDIOMAITENS")) {
        // The argument is a key ("C_TOTAL") or, from <C_TOTAL>, its text already.
        const QString chave = params.value(0).toString();
        // TextoPadrao tells whether the argument is a known key. If not, the argument is returned
        // unchanged, so text that was already translated passes through.
        bool existe = false;
        TCONF_ITENS_IDIOMASMGR::TextoPadrao(chave, &existe);
        return existe ? GetCampoIdiomaItens(chave) : chave;
    }
    if (nome == QLatin1String("GETNUMEROPAGINA"))
        return qlonglong(NumeroPagina(params.value(0).toInt()));
    if (nome == QLatin1String("GETTEXTOPAGINA"))
        return TextoPagina(params.value(0).toInt(), params.value(1).toInt());
    if (nome == QLatin1String("FORMATREFERENCIA")) {
        const QVariant v = params.value(0);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("MM/yyyy"));
        const int ref = v.toInt();
        // The number is split as yyyymm: 202403 % 100 is 3, padded to "03", and 202403 / 100 is
        // 2024, giving "03/2024". Zero or a negative value gives an empty text.
        return ref > 0 ? QStringLiteral("%1/%2").arg(ref % 100, 2, 10, QLatin1Char('0')).arg(ref / 100) : QString();
    }
    return QVariant();
}

void TfrRelatorio_Padrao_QZM::setDefaultField(const QString &name)
{
    // Names are kept once, without regard to case. A registered name that has no other answer in
    // frxUserDataSetGetValue prints as empty text.
    if (!name.trimmed().isEmpty() && !m_defaultFields.contains(name, Qt::CaseInsensitive))
        m_defaultFields << name;
}

void TfrRelatorio_Padrao_QZM::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // Names are compared trimmed and in upper case, so a template may write them in any case. The
    // fixed names are tried first, then the language keys and the default fields, and a control of
    // the screen is asked only if the value is still invalid.
    const QString n = name.trimmed().toUpper();
    QDate ini, fin;
    if (n == QLatin1String("TITULO") || n == QLatin1String("TITULORELATORIO") || n == QLatin1String("TITULOREL")) {
        value = m_tituloAvaliado;
    } else if (n == QLatin1String("NOMEEMPRESA")) {
        value = getNomeEmpresa();
    } else if (n == QLatin1String("DATAINICIAL") || n == QLatin1String("DATAFINAL") || n == QLatin1String("PERIODO")) {
        if (GetPeriodoRelatorio(ini, fin)) {
            if (n == QLatin1String("DATAINICIAL"))
                value = ini;
            else if (n == QLatin1String("DATAFINAL"))
                value = fin;
            else
                value = ini.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                        fin.toString(QStringLiteral("dd/MM/yyyy"));
        } else {
            // An empty text is a valid value, so the search ends here and does not go on to a
            // control that happens to be called Periodo.
            value = QString();
        }
    } else if (n == QLatin1String("REFERENCIA")) {
        value = qlonglong(GetRefRelatorio());
    } else if (n == QLatin1String("USUARIO")) {
        value = hostGlobals().WP_NOMEUSUARIO;
    } else if (n == QLatin1String("SISTEMA")) {
        value = QStringLiteral("Zorvanta Contábil");
    } else if (n == QLatin1String("IMPRIMIRCABECALHO")) {
        value = FReport->ImprimirCabecalho();
    } else if (n == QLatin1String("IMPRIMIRRODAPE")) {
        value = FReport->ImprimirRodape();
    } else if (n == QLatin1String("NUMEROINICIAL")) {
        value = qlonglong(FConfig.Pagina.NumeroInicial);
    } else if (n == QLatin1String("FOLHA")) {
        value = FConfig.Pagina.Folha;
    } else if (n == QLatin1String("FRENTEVERSO")) {
        value = FConfig.Pagina.FrenteVerso;
    } else if (n == QLatin1String("COPYNAME0") || n == QLatin1String("COPYNAME1")) {
        value = ValorInicialCopyName;
    } else if (n.startsWith(QLatin1String("C_"))) {
        bool existe = false;
        TCONF_ITENS_IDIOMASMGR::TextoPadrao(n, &existe);
        // An unknown key leaves the value invalid, so the lookup among the screen's controls still
        // gets its turn.
        if (existe)
            value = GetCampoIdiomaItens(n);
    } else if (m_defaultFields.contains(name.trimmed(), Qt::CaseInsensitive)) {
        value = QString();
    }
    if (!value.isValid())
        value = valorControle(name.trimmed());
}

QVariant TfrRelatorio_Padrao_QZM::valorControle(const QString &name) const
{
    if (name.isEmpty())
        return QVariant();
    // The exact name is looked up first; the slower pass over all children ignores case, since
    // template authors may spell a control's name differently.
    QObject *o = findChild<QObject *>(name);
    if (!o) {
        for (QObject *c : findChildren<QObject *>())
            if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                o = c;
                break;
            }
    }
    if (!o)
        return QVariant();
    // The date edit is tested before the plain line edit, so it answers with a date and not with
    // its typed text. A blank one gives an empty text, which is still valid and prints as nothing.
    if (auto *d = qobject_cast<TEdit_Date_Padrao_QZM *>(o))
        return d->IsBlank() ? QVariant(QString()) : QVariant(d->GetData());
    if (auto *e = qobject_cast<QLineEdit *>(o))
        return e->text();
    if (auto *r = qobject_cast<TRadioGroup_Padrao_QZM *>(o))
        return qlonglong(r->ItemIndex());
    if (auto *c = qobject_cast<QComboBox *>(o))
        return c->currentText();
    // A checkable button answers with its state and an ordinary one with its caption. Actions
    // follow the same rule below.
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant(b->text());
    if (auto *a = qobject_cast<QAction *>(o))
        return a->isCheckable() ? QVariant(a->isChecked()) : QVariant(a->text());
    if (auto *s = qobject_cast<QSpinBox *>(o))
        return qlonglong(s->value());
    if (auto *m = qobject_cast<QPlainTextEdit *>(o))
        return m->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    return QVariant();
}

// --- virtual slots ---------------------------------------------------------------------------------------------------

QString TfrRelatorio_Padrao_QZM::ObservacaoProtocolo() { return QString(); }

void TfrRelatorio_Padrao_QZM::BeforeExportarSequencia(const TDadosSequenciaRelatorio &dados)
{
    // One valid date is enough to replace the stored period, but GetPeriodoRelatorio needs both,
    // so a half-filled request results in no period. Without any date the earlier period stays.
    if (dados.DataInicial.isValid() || dados.DataFinal.isValid())
        m_dados = TDadosRelatorioQZMReport{dados.DataInicial, dados.DataFinal};
}

QString TfrRelatorio_Padrao_QZM::GetNomeArquivoPDF()
{
    // The suggestion serves all file types, with pedeArquivo adding the extension. A window titled
    // "Razão" with January 2024 as its period gives "Razão de 01-01-2024 até 31-01-2024"; the
    // dates use dashes because slashes are not allowed in file names.
    QString nome = windowTitle().trimmed();
    if (nome.isEmpty())
        nome = fNameFormRel();
    QDate ini, fin;
    if (GetPeriodoRelatorio(ini, fin))
        nome += QStringLiteral(" de ") + ini.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" até ") +
                fin.toString(QStringLiteral("dd-MM-yyyy"));
    return nomeArquivoValido(nome);
}

bool TfrRelatorio_Padrao_QZM::GetExportPicture() { return true; }

QString TfrRelatorio_Padrao_QZM::fNameFormRel()
{
    // The dynamic class name, so a screen needs nothing to be found by it.
    const char *mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer has to release it with free and
    // not with delete. If the demangling fails, the raw name is used.
    std::unique_ptr<char, void (*)(void *)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString nome = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // Drops the namespace and then the leading T, so a class zorv::TfrRazao gives "frRazao", the
    // name under which its template is loaded.
    nome = nome.section(QStringLiteral("::"), -1);
    if (nome.startsWith(QLatin1Char('T')))
        nome.remove(0, 1);
    return nome;
}

QString TfrRelatorio_Padrao_QZM::getTituloRelatorio()
{
    // Used with FTituloFormula in PreparaRelatorio: with that flag set, the text returned here is
    // evaluated as an expression, so an override has to return a matching kind of text.
    return TituloRel.isEmpty() ? windowTitle() : TituloRel;
}

QString TfrRelatorio_Padrao_QZM::getNomeEmpresa() { return QString(); }

QString TfrRelatorio_Padrao_QZM::GetCampoIdiomaItens(const QString &chave)
{
    return TCONF_ITENS_IDIOMASMGR::TextoPadrao(chave);
}

QString TfrRelatorio_Padrao_QZM::getDescricaoExportEmail(const QString &referencia)
{
    const QString titulo = windowTitle();
    return referencia.isEmpty() ? titulo : titulo + QStringLiteral(" - ") + referencia;
}

bool TfrRelatorio_Padrao_QZM::GetPeriodoRelatorio(QDate &inicial, QDate &final)
{
    // Both dates are required. On false the arguments keep their old values, so callers must check
    // the result before using them.
    if (!m_dados.DataInicial.isValid() || !m_dados.DataFinal.isValid())
        return false;
    inicial = m_dados.DataInicial;
    final = m_dados.DataFinal;
    return true;
}

int TfrRelatorio_Padrao_QZM::GetRefRelatorio()
{
    QDate ini, fin;
    if (GetPeriodoRelatorio(ini, fin))
        return fin.year() * 100 + fin.month();
    return hostGlobals().WP_REFERENCIA;
}

void TfrRelatorio_Padrao_QZM::fDefineMargem(qreal esquerda, qreal topo, qreal direita, qreal base)
{
    // Only remembered here; it takes effect when PreparaRelatorio next runs, and then replaces the
    // margins of the template.
    m_margens = QMarginsF(esquerda, topo, direita, base);
}

void TfrRelatorio_Padrao_QZM::fDefineTipoPagina(QPageSize::PageSizeId tamanho, QPageLayout::Orientation orientacao)
{
    m_pagina = std::make_pair(tamanho, orientacao);
}

int TfrRelatorio_Padrao_QZM::NumeroPagina(int pagina) const
{
    // Pages count from zero internally, and a page below 1 is treated as the first. Printing on
    // both sides gives two pages one number: starting at 10, pages 1 and 2 are 10, pages 3 and 4
    // are 11, and page 5 is 10 + 4 / 2 = 12.
    const int p = std::max(pagina, 1) - 1;
    return FConfig.Pagina.NumeroInicial + (FConfig.Pagina.FrenteVerso ? p / 2 : p);
}

QString TfrRelatorio_Padrao_QZM::TextoPagina(int pagina, int total) const
{
    if (FConfig.Pagina.Folha)
        return QStringLiteral("Folha %1").arg(NumeroPagina(pagina));
    // The total is shown only with plain numbering from 1 on single sides, where the printed
    // number equals the page count. Starting at 10, page 3 of 5 prints as "Página 12", since "12
    // de 5" would make no sense.
    if (FConfig.Pagina.NumeroInicial == 1 && !FConfig.Pagina.FrenteVerso && total > 0)
        return QStringLiteral("Página %1 de %2").arg(pagina).arg(total);
    return QStringLiteral("Página %1").arg(NumeroPagina(pagina));
}

void TfrRelatorio_Padrao_QZM::GravarLog(const QString &texto)
{
    Connection *c = Connection::defaultConnection();
    // Without a connection nothing is written, and the lines gathered in FLogEvent are kept.
    if (!c)
        return;
    TLogEvent log(TAcaoLog::Impressao, FLogEvent.Tabela(), FLogEvent.Empresa());
    log.Add(windowTitle());
    for (const QString &linha : FLogEvent.Linhas())
        log.Add(linha);
    if (!texto.isEmpty())
        log.Add(texto);
    log.Gravar(*c);
    // Emptied only after the entry is written, so the next log of this screen does not repeat the
    // lines and a failed write does not discard them.
    FLogEvent.Clear();
}

} // namespace zorv
