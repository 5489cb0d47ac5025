// The printed ledger's report functions, title, file name, book numbering,
// terms, clicks inside the preview and the choice of rural properties.

#include "ledger/uRelRazao.h"

#include "ledger/RelatoriosRazao.h"
#include "ledger/RelatoriosRazaoNomes.h"
#include "ledger/RazaoDados.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TComplementoOnline.h"
#include "platform/accounting/TConfigRelatoriosMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TControleLivroMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TSubstituiAsterisco.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>

#include <QDateTime>

#include <algorithm>

namespace zorv {

// --- the templates' options -----------------------------------------------------------------------------------

OpcoesModeloRazao OpcoesModeloRazaoDaTela(const QObject &tela)
{
    // Looks a check box up by object name, searching the whole tree below the screen. A screen
    // that has no such button reads as unticked, so each option stays off instead of failing, and
    // renaming a widget in the form silently switches its option off.
    auto marcada = [&tela](const char *nome) {
        const QAbstractButton *b = tela.findChild<QAbstractButton *>(QString::fromLatin1(nome));
        return b && b->isChecked();
    };
    OpcoesModeloRazao o;
    o.chave = marcada("ckChave");
    o.transacao = marcada("ckTransacao");
    o.lote = marcada("ckLote");
    o.documento = marcada("ckNumDoc");
    o.contrapartida = marcada("ckContra");
    o.debitoCredito = marcada("ckColDebCre");
    o.filial = marcada("ckMostrarFilial");
    o.centroCusto = marcada("ckMostraCC");
    // Two differently named boxes feed one option. A screen may carry either of them, since an
    // absent one reads as false.
    o.documentoParticipante = marcada("ckCNPJParticipante") || marcada("ckCPFCNPJParticipante");
    o.contaTitulo = marcada("ckMostraContaTitulo");
    o.quebrarComplemento = marcada("ckQuebrarComplExtenso");
    o.zebrado = marcada("ckLinhasZebradas");
    o.transporte = marcada("ckLinha");
    o.totalDia = marcada("cktotdia");
    o.totalMes = marcada("cktotmes");
    o.totalAno = marcada("cktotano");
    o.totalConta = marcada("cktotcta");
    o.quebraPaginaConta = marcada("ckQuebraContaPagina");
    o.quebraPaginaMes = marcada("ckQuebraPaginaPorMes");
    o.quebraPaginaDia = marcada("ckQuebraPaginaPorDia");
    o.totalParticipante = marcada("ckTotalizarParticipante");
    o.termos = marcada("ckTermos");
    return o;
}

namespace {

// The settings are kept by the screen's class (without its namespace): the
// reconciliation ledger keeps its own.
QString ClasseConfiguracao(const QObject &tela)
{
    // metaObject() answers for the actual class of the object, so a derived screen that declares
    // its own meta-object gets its own key. For example "zorv::TfrRelRazao" is cut at the last
    // "::" and gives "TfrRelRazao".
    return QString::fromLatin1(tela.metaObject()->className()).section(QStringLiteral("::"), -1);
}

} // namespace

// --- the ledger's book ----------------------------------------------------------------------------------------------

void TfrRelRazao::SetNumeroLivro()
{
    // The lines below rely on this call to bring FNrLivro and FNrPagina up to date for the company
    // and the final date on the screen. Those edits must therefore hold their values before this
    // method runs.
    TControleLivroMGR::GetNumeracaoLivro(this, edCODEMP->ValorInteger(), edDatFin->GetData(),
                                         TControleLivroMGR::kLivroRazao, FNrLivro, FNrPagina, 0, false);
    edNumLiv->setText(QString::number(FNrLivro));
    // The book's next page is where the next print starts numbering.
    if (FNrPagina > 0)
        FConfig.Pagina.NumeroInicial = FNrPagina + 1;
}

// Takes over a book number typed by the user. The permission check comes first, so a refused
// number leaves FNrLivro, FNrPagina and the starting page as they were.
void TfrRelRazao::edNumLivExit()
{
    const int digitado = edNumLiv->text().toInt();
    const int empresa = edCODEMP->ValorInteger();
    if (!TControleLivroMGR::PermiteImpressaoLivros(this, empresa, edDatFin->GetData(), digitado,
                                                   TControleLivroMGR::kLivroRazao))
        return;
    // Only a number that differs from the current book reads the last page again. Leaving the
    // field unchanged keeps a starting page that was set elsewhere.
    if (digitado != FNrLivro) {
        FNrPagina = TControleLivroMGR::GetUltNumeroPaginaLivro(this, empresa, digitado, TControleLivroMGR::kLivroRazao);
        if (ckTermos->isEnabled()) {
            // Numbering goes on after the book's last page: a last page of 41 starts the next
            // print at 42.
            FConfig.Pagina.NumeroInicial = FNrPagina + 1;
        } else if (FNrPagina == 2) {
            // setEnabledTermos adjusts the controls that depend on the terms but does not touch
            // the enabled state of ckTermos itself, so the box is enabled separately. In this
            // branch the print starts at 2, where the other two would give 3.
            setEnabledTermos(ckTermos->isChecked());
            ckTermos->setEnabled(true);
            FConfig.Pagina.NumeroInicial = 2;
        } else {
            FConfig.Pagina.NumeroInicial = FNrPagina + 1;
        }
        // A book without pages gives 0 + 1 = 1. Without the terms that start is moved to 2, so
        // page 1 is used only when the terms are printed.
        if (!ckTermos->isChecked() && FConfig.Pagina.NumeroInicial == 1)
            FConfig.Pagina.NumeroInicial = 2;
        // Stored last, because the comparison above needs the previous book number.
        FNrLivro = digitado;
    }
}

// Records in the book control which pages a definitive print used, then reads the numbering again.
// It is called from setAfterExportPrint_Preview, once FNrPaginaImp is known.
void TfrRelRazao::setDadosLivros()
{
    if (!ckImpDefinitiva->isChecked())
        return;
    // The book's numbers of the run's first and last page (FNrPaginaImp:
    // the last page counted, the closing term's when there are terms).
    const int primeira = getPagLivro(1);
    // The maximum keeps the range from running backwards when no page was counted. With a start of
    // 10 and FNrPaginaImp at 0, pages 10 to 10 are recorded.
    const int ultima = std::max(primeira, FNrPaginaImp);
    try {
        TControleLivroMGR::SetInformacoesLivros(this, edCODEMP->ValorInteger(), edDatFin->GetData_AnoMesBD(),
                                                edNumLiv->text().toInt(), primeira, ultima,
                                                TControleLivroMGR::kLivroRazao, false, edDatIni->GetData_AnoMesBD());
    } catch (const ELivroJaRegistrado &e) {
        // A book that is already registered is only reported. The exception stops here, so the
        // numbering below is still refreshed; an exception of another type would skip that step.
        MessageDlgQZM(e.message(), mtWarning, mbOK);
    }
    // Moves FNrPagina and the starting page on to what the book control now holds, so a following
    // print continues from there.
    SetNumeroLivro();
}

void TfrRelRazao::setReportEndDoc() { TfrRelatorio_Contas_Zorvanta::setReportEndDoc(); }

// FNrPaginaImp is zeroed at the start of each run and filled when the report calls ADDNRPAGIMP. If
// it is still 0 here, the engine's page count is converted to a book page instead. This must
// happen before setDadosLivros, which uses the value as the last page.
void TfrRelRazao::setAfterExportPrint_Preview()
{
    TfrRelatorio_Contas_Zorvanta::setAfterExportPrint_Preview();
    // The pages printed: the engine counted them.
    if (FNrPaginaImp == 0)
        AddNrPagImp(FReport->Engine().lastPageCount());
    // Showing the report on screen consumes no book pages, so only the other kinds of output are
    // recorded.
    if (GetPrintType() != ptVideo)
        setDadosLivros();
}

void TfrRelRazao::PreviewExport() { TfrRelatorio_Contas_Zorvanta::PreviewExport(); }

void TfrRelRazao::spConfiguracoesClick()
{
    // The saved settings take the book's next page as their first page.
    const int empresa = edCODEMP->ValorInteger();
    // The settings are stored per company, so without one there is no record to update.
    if (empresa <= 0)
        return;
    FConfig.Pagina.NumeroInicial = FNrPagina + 1;
    TConfigRelatoriosMGR config(this);
    // Only the starting page is written, and only when the company already has a settings record.
    // The other options changed on the screen are left to SalvaConfiguracaoRelatorio.
    if (config.SelectConfig(ClasseConfiguracao(*this), empresa)) {
        config.Config().SetPAGINICONREL(FConfig.Pagina.NumeroInicial);
        config.Commit();
    }
}

void TfrRelRazao::CarregaConfiguracaoRelatorio()
{
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0)
        return;
    // A company without saved settings prints with the defaults.
    TConfigRelatoriosMGR config(this);
    // The result is deliberately not tested: Config() is read either way, and supplies the
    // defaults when nothing was found.
    config.SelectConfig(ClasseConfiguracao(*this), empresa);
    const TCONFIG_RELATORIOS &c = config.Config();
    FConfig.Pagina.NumeroInicial = c.GetPAGINICONREL();
    FConfig.Pagina.Folha = c.GetFOLHA();
    FConfig.Pagina.FrenteVerso = c.GetFRENTEVERSO();
    FConfig.Pagina.Orientacao = c.GetORIENTACAO();
    FConfig.Valores.Sinais = c.GetSINAIS();
    // The menu shows what was loaded (its toggles write FConfig back).
    if (miPaisagem)
        miPaisagem->setChecked(FConfig.Pagina.Orientacao == 1);
    if (miFolha)
        miFolha->setChecked(FConfig.Pagina.Folha);
    if (miFrenteVerso)
        miFrenteVerso->setChecked(FConfig.Pagina.FrenteVerso);
    // The stored value is used as a position in the action group. A value past its end leaves the
    // menu selection untouched instead of reading outside the list.
    if (agSinais && FConfig.Valores.Sinais < agSinais->actions().size())
        agSinais->actions().at(FConfig.Valores.Sinais)->setChecked(true);
    // Ticking the menu actions above can write back into FConfig, and a tick can only express
    // landscape or not. Taking the orientation from the record again makes the stored value the
    // one that stays.
    FConfig.Pagina.Orientacao = c.GetORIENTACAO();
}

// Counterpart of CarregaConfiguracaoRelatorio: the same five fields must be handled in both, or an
// option would be saved and not restored. The record is selected first so that the fields not set
// here keep what it holds.
void TfrRelRazao::SalvaConfiguracaoRelatorio()
{
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0)
        return;
    TConfigRelatoriosMGR config(this);
    config.SelectConfig(ClasseConfiguracao(*this), empresa);
    TCONFIG_RELATORIOS &c = config.Config();
    c.SetPAGINICONREL(FConfig.Pagina.NumeroInicial);
    c.SetFOLHA(FConfig.Pagina.Folha);
    c.SetFRENTEVERSO(FConfig.Pagina.FrenteVerso);
    c.SetORIENTACAO(FConfig.Pagina.Orientacao);
    c.SetSINAIS(FConfig.Valores.Sinais);
    config.Commit();
}

// --- terms --------------------------------------------------------------------------------------------------------

void TfrRelRazao::setControleTermo()
{
    // While the standard configuration is switched on, the term controls are left as they are. The
    // button is looked at only after getPossuiConfigPadrao has confirmed that there is such a
    // configuration.
    if (getPossuiConfigPadrao() && spConfigPadraoRel->isChecked())
        return;
    setEnabledTermos(ckTermos->isChecked());
}

// Two conditions work side by side here. The definitive print and the two signers follow the
// ckTermos box itself, while the template list and the remaining term options follow prEnabled.
// Callers that pass something other than the state of the box get a mixed result.
void TfrRelRazao::setEnabledTermos(bool prEnabled)
{
    const bool termos = ckTermos->isChecked();
    ckImpDefinitiva->setEnabled(termos);
    // A definitive print requires the terms. Clearing the tick as well as disabling the box
    // matters because the rest of the code reads isChecked(), not isEnabled().
    if (!termos)
        ckImpDefinitiva->setChecked(false);
    for (TEdit_Codigo_Search_QZM *ed : {static_cast<TEdit_Codigo_Search_QZM *>(edSocioResponsavelTermos),
                                        static_cast<TEdit_Codigo_Search_QZM *>(edContadorTermos)}) {
        ed->setEnabled(termos);
        // Codes of signers left over from an earlier choice are removed with the terms. The blank
        // test avoids setting a field that is already empty.
        if (!termos && !ed->IsBlank())
            ed->SetCodigo(QString());
    }
    const bool combo = prEnabled && !FMatricial;
    cbCODREP->setEnabled(combo);
    // A disabled list falls back to its first entry, or to no selection when it is empty. This
    // comes before the list is read below, so that semModelo is worked out from the reset entry.
    if (!combo)
        cbCODREP->setCurrentIndex(cbCODREP->count() > 0 ? 0 : -1);
    for (QWidget *w : {static_cast<QWidget *>(gbOpcoesTermos), static_cast<QWidget *>(ckImprimirDadosReferenciais),
                       static_cast<QWidget *>(edDtEncerraExeSocial), static_cast<QWidget *>(lbDtEncerraExeSocial)})
        w->setEnabled(prEnabled);
    // True when the terms are enabled and no template of their own is chosen; only then do the
    // stamp, date and address options apply. With prEnabled false it stays false and they are all
    // disabled.
    bool semModelo = prEnabled;
    if (prEnabled) {
        const QVariant v = cbCODREP->currentData();
        // Only the part before the first dot is converted, so "12.0" reads as 12 and counts as a
        // template. Empty, non-numeric, zero and negative values all count as none.
        semModelo = !v.isValid() || v.isNull() || v.toString().section(QLatin1Char('.'), 0, 0).toInt() <= 0;
    }
    for (QWidget *w : {static_cast<QWidget *>(ckCarimboHomologacao), static_cast<QWidget *>(rgDataRelatorio),
                       static_cast<QWidget *>(ckNaoImprimirEndNaAssinatura),
                       static_cast<QWidget *>(ckNaoImprimirEndNosTermos)})
        w->setEnabled(semModelo);
    const int empresa = edCODEMP->ValorInteger();
    // Narrows what the loop above enabled, so it has to come after it. The stamp is offered only
    // for JUNTA or OAB, and leaving the address out of the signature only for CARTÓRIO. Without a
    // company code both boxes keep the state from the loop.
    if (semModelo && empresa > 0) {
        const QString orgao =
            TEmpresasMGR::GetRetornaCampoEmpresa(this, empresa, QStringLiteral("BDORGAOEMP")).toString().trimmed().toUpper();
        ckCarimboHomologacao->setEnabled(orgao == QLatin1String("JUNTA") || orgao == QLatin1String("OAB"));
        ckNaoImprimirEndNaAssinatura->setEnabled(orgao == QStringLiteral("CARTÓRIO"));
    }
    // Runs last, when every enabled state is settled: a box the user can no longer reach must not
    // keep a tick that would still affect the print. isEnabled() is also false for a box inside a
    // disabled parent.
    for (QAbstractButton *c : {static_cast<QAbstractButton *>(ckNaoImprimirEndNaAssinatura),
                               static_cast<QAbstractButton *>(ckNaoImprimirEndNosTermos),
                               static_cast<QAbstractButton *>(ckCarimboHomologacao),
                               static_cast<QAbstractButton *>(ckImprimirDadosReferenciais)})
        if (!c->isEnabled())
            c->setChecked(false);
}

// --- template, title, file name --------------------------------------------------------------------------------------

QString TfrRelRazao::fNameFormRel() { return QString::fromLatin1(NomeModeloRazao(Modelo())); }

// Chooses between two sources: a layout built from the screen's options for the ledger's own
// templates, and a stored definition from the report library for any other name.
ReportDefinition TfrRelRazao::GetDefinicaoRelatorio()
{
    // The emission date printed is the screen's date, the one its date edits
    // call today, so a run and the dates it was asked for agree.
    FReport->Engine().setRunDateTime(QDateTime(TEdit_Date_Padrao_QZM::Hoje(), QTime::currentTime()));
    const QString nome = fNameFormRel();
    // The ledger's own templates are laid out for the options of the screen
    // (columns left out give their room to the history, page breaks as
    // asked); a variant naming the plain ledger gets the one of its model.
    bool doRazao = nome.compare(QString::fromLatin1(kRelRazaoTemplate), Qt::CaseInsensitive) == 0;
    for (const char *m : kRelRazaoModelos)
        doRazao = doRazao || nome.compare(QString::fromLatin1(m), Qt::CaseInsensitive) == 0;
    // The name only decides that this is a ledger template. The layout itself is picked by
    // Modelo(), so a name belonging to another ledger model still gives the layout of the model
    // selected on the screen.
    if (doRazao)
        return ModeloRazao(Modelo(), OpcoesModeloRazaoDaTela(*this));
    return ReportLibrary::instance().load(getReportDll(), nome);
}

// Returns an expression, not finished text: the bracketed calls are evaluated by the report, which
// puts in the words and the date format of its language.
QString TfrRelRazao::getTituloRelatorio()
{
    // Wraps a text key in a report call, so C_NUMERO becomes "[CampoIdiomaItens(<C_NUMERO>)]".
    auto item = [](const char *chave) {
        return QStringLiteral("[CampoIdiomaItens(<%1>)]").arg(QString::fromLatin1(chave));
    };
    QString titulo;
    // Consolidated means that there are at least two branches, all of them are ticked, they are
    // not detailed separately and the branch button is enabled. With three branches, three ticks
    // give the consolidated title and two ticks give the title of the model.
    const bool consolidado = SelecionaFiliais && SelecionaFiliais->getFiliais()->Count() > 1 &&
                             SelecionaFiliais->getCountChecked() == SelecionaFiliais->getFiliais()->Count() &&
                             !ckDetalharFilial->isChecked() && spFiliais->isEnabled();
    if (consolidado) {
        // Takes precedence over the model, so a consolidated cash book also gets this title.
        titulo = item("C_TITULO_RAZAO_CONSOLIDADO");
    } else {
        switch (Modelo()) {
        case 2: titulo = item("C_TITULO_RAZAO_DIARIO"); break;
        case 3:
        case 4: titulo = item("C_TITULO_LIVRO_CAIXA"); break;
        case 7: titulo = item("C_TITULO_LIVRO_CAIXA_RURAL"); break;
        default: titulo = item("C_TITULO_RAZAO"); break;
        }
    }
    QString contabilizacao =
        getTituloContabilizacao(rgContabilizacao->ItemIndex(), ckContabilizacaoTitulo->isChecked());
    // The text returned by getTituloContabilizacao serves only to tell whether the accounting
    // basis belongs in the title. When it is not empty it is replaced by a key that the report
    // translates: fiscal for the first choice, societária for the others.
    if (!contabilizacao.isEmpty())
        contabilizacao = rgContabilizacao->ItemIndex() == 0 ? QStringLiteral(" ") + item("C_CONTABILIZACAO_FISCAL")
                                                            : QStringLiteral(" ") + item("C_CONTABILIZACAO_SOCIETARIA");
    // The date travels as the text shown in the edit and is parsed again by StrToDate inside the
    // report, so the edit's format has to be one the report can read.
    auto data = [](const QString &texto) {
        return QStringLiteral(" [FormatDateTime(CampoIdiomaItens(<C_FORMATO_DATA>), StrToDate('%1'))]").arg(texto);
    };
    return titulo + contabilizacao + QStringLiteral(" ") + item("C_NUMERO") + QStringLiteral(" ") +
           edNumLiv->text().trimmed() + QStringLiteral(" ") + item("C_FROM") + data(edDatIni->text()) +
           QStringLiteral(" ") + item("C_TO") + data(edDatFin->text());
}

// Joins eight parts with underscores. Empty parts keep their place, so a run without participants
// ends in two underscores and every position retains its meaning.
QString TfrRelRazao::GetNomeArquivoPDF()
{
    // Drops the separators of a formatted code: "1.01.002" becomes "101002".
    auto digitos = [](const QString &s) {
        QString d;
        for (QChar c : s)
            if (c.isDigit())
                d += c;
        return d;
    };
    const int empresa = edCODEMP->ValorInteger();
    const QString apelido =
        empresa > 0 ? TEmpresasMGR::GetRetornaCampoEmpresa(this, empresa, QStringLiteral("BDAPEEMP")).toString().trimmed()
                    : QString();
    QStringList partes{QStringLiteral("Razao"),
                       apelido,
                       edDatIni->GetData().toString(QStringLiteral("yyyyMMdd")),
                       edDatFin->GetData().toString(QStringLiteral("yyyyMMdd")),
                       digitos(edCODCTAINI->text()),
                       digitos(edCODCTAFIN->text()),
                       digitos(edPartIni->text()),
                       digitos(edPartFin->text())};
    // The cleaning runs over the joined name, but the company's short name is the one part that
    // can bring in such characters: the rest is fixed text, dates and digits. "A/B" becomes "A-B".
    QString nome = partes.join(QLatin1Char('_'));
    // Characters a file name cannot carry.
    for (QChar &c : nome)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    return nome;
}

// --- report functions and variables ---------------------------------------------------------------------------------

int TfrRelRazao::getPagLivro(int actualPage) const
{
    const int numero = FConfig.Pagina.NumeroInicial;
    // Turns the first page number into an offset for counting from 1. A start of 10 gives 9, so
    // printed page 3 is book page 12. A start of 0 is kept as 0 and numbers like a start of 1.
    const int s = numero > 0 ? numero - 1 : numero;
    // Numbers sheets instead of pages when the terms, sheet numbering and double-sided printing
    // are all on. Integer division does the pairing: with a start of 1, page 1 is sheet 1, pages 2
    // and 3 are sheet 2, and pages 4 and 5 are sheet 3.
    if (ckTermos->isChecked() && FConfig.Pagina.Folha && FConfig.Pagina.FrenteVerso)
        return s + actualPage / 2 + 1;   // the first page alone, then two pages a sheet
    return s + actualPage;
}

// Replaces the stored value instead of adding to it, so the last call decides. The report must
// therefore report its pages in ascending order for FNrPaginaImp to end as the last book page.
void TfrRelRazao::AddNrPagImp(int actualPage) { FNrPaginaImp = getPagLivro(actualPage); }

// Gathers the screen's options for the wording of a term. The company and signer data come from
// m_dadosTermo, which spPreviaImpressaoClick loads only when the terms are ticked.
QString TfrRelRazao::GetTextoTermo(bool abertura, int primeira, int ultima)
{
    OpcoesTermoRazao o;
    o.abertura = abertura;
    o.folhas = FConfig.Pagina.Folha;
    o.primeira = primeira;
    o.ultima = ultima;
    o.livro = edNumLiv->text().toInt();
    o.inicio = edDatIni->GetData();
    o.fim = edDatFin->GetData();
    o.encerramentoExercicio = edDtEncerraExeSocial->GetData();
    o.semEndereco = ckNaoImprimirEndNosTermos->isChecked();
    // Only the second choice turns this off; the first one, or no selection at all, leaves it on.
    o.constituicao = rgDataRelatorio->ItemIndex() != 1;
    return textoTermoRazao(m_dadosTermo, o);
}

// Gives the number of months between the initial date and prData, ignoring the day. This matches
// the INDEX values that MontaTotalizador assigns from 0. Starting in November, a date in the
// following February gives 12 + (2 - 11) = 3. An invalid date gives 0, the same as the first
// month.
int TfrRelRazao::GetDataFormatada(const QDate &prData) const
{
    const QDate ini = edDatIni->GetData();
    if (!prData.isValid() || !ini.isValid())
        return 0;
    return (prData.year() - ini.year()) * 12 + (prData.month() - ini.month());
}

// Answers the functions that the report's expressions call. Names are compared in upper case, and
// an unknown one is passed to the base class with its original spelling. params.value() yields an
// empty value for a missing argument, so a short call reads it as 0 or blank text.
QVariant TfrRelRazao::UserFunction(const QString &methodName, const QVariantList &params)
{
    const QString nome = methodName.toUpper();
    const ClientDataSet &ds = FContasPlanosDAO->DataSet();
    // Both copies are kept for frxUserDataSetGetValue, which returns them under CopyName0 and
    // CopyName1. They are cleared before each run, and until they are filled again those names are
    // answered by the base class.
    if (nome == QLatin1String("ADDTOTALPAGES")) {
        m_copyName0 = m_copyName1 = params.value(0);
        return QVariant();
    }
    if (nome == QLatin1String("ADDNRPAGIMP")) {
        AddNrPagImp(params.value(0).toInt());
        return QVariant();
    }
    if (nome == QLatin1String("GETPAGIMP"))
        return qlonglong(FNrPaginaImp);
    if (nome == QLatin1String("GETPAGLIVRO"))
        return qlonglong(getPagLivro(params.value(0).toInt()));
    if (nome == QLatin1String("GETTEXTOTERMO"))
        return GetTextoTermo(params.value(0).toBool(), params.value(1).toInt(), params.value(2).toInt());
    if (nome == QLatin1String("COMPLEMENTO")) {
        // Asterisk variables are kept in the posted complement and filled
        // from the row's entry as it is printed.
        const QString valor = params.value(0).toString();
        // Without an asterisk, or without the company and entry key to look the entry up by, the
        // text is returned as received. This also spares the lookup for ordinary rows.
        if (!valor.contains(QLatin1Char('*')) || !ds.Active() || ds.FieldIndex(u"BDEMPRESA") < 0 ||
            ds.FieldIndex(u"BDCHAVE") < 0)
            return valor;
        return TSubstituiAsterisco::GetComplementoAsterisco(this, int(ds.FN("BDEMPRESA").AsInteger()), valor,
                                                            ds.FN("BDCHAVE").AsInteger());
    }
    if (nome == QLatin1String("COMPLEMENTOONLINE")) {
        const bool temLinha = ds.Active() && ds.FieldIndex(u"BDCOMPL") >= 0 && ds.FieldIndex(u"BDDATA") >= 0;
        const QString complemento = temLinha ? ds.FN("BDCOMPL").AsString() : QString();
        // FComplementoOnline is created only for runs that group entry types. In other runs the
        // row's own complement is printed, or blank text when there is no suitable row.
        if (!FComplementoOnline || !temLinha)
            return complemento;
        return FComplementoOnline->getChaveOnLineComplementoFast(GetChaveOnLineDesagupar(params.value(0).toString()),
                                                                 complemento, ds.FN("BDDATA").AsDate());
    }
    if (nome == QLatin1String("GETGRUPOTIPOLANCAMENTO"))
        return GetGrupoTipoLancamento();
    if (nome == QLatin1String("GETIMPCC100"))
        return GetImpCC100(params.value(0).toInt(), params.value(1).toLongLong(), params.value(2).toInt(),
                           params.value(3).toInt());
    if (nome == QLatin1String("GETCOMPLEMENTOHISTORICO"))
        return TContasPlanosMGR::getHistoricoComplemento(params.value(0).toString(), params.value(1).toString(),
                                                         params.value(2).toString());
    if (nome == QLatin1String("GETTITULOCONTA"))
        return GetContaTitulo(params.value(0).toInt());
    if (nome == QLatin1String("GETDATAFORMATADA")) {
        const QVariant v = params.value(0);
        QDate d = v.toDate();
        // The report may pass the date as text. In that case the first ten characters are read as
        // day, month and year, which drops a time that follows them.
        if (!d.isValid())
            d = QDate::fromString(v.toString().left(10), QStringLiteral("dd/MM/yyyy"));
        return qlonglong(GetDataFormatada(d));
    }
    Q_UNUSED(ds);
    return TfrRelatorio_Contas_Zorvanta::UserFunction(methodName, params);
}

// Supplies the variables that the templates read by name. A name not recognised here goes on to
// the base class with its original spelling.
void TfrRelRazao::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    const QString n = name.trimmed();
    if (n.compare(QStringLiteral("Título do relatório"), Qt::CaseInsensitive) == 0) {
        value = pnNOMEMP->text();
        return;
    }
    if (n.compare(QStringLiteral("Impressão em Vídeo"), Qt::CaseInsensitive) == 0) {
        value = wImpressaoVideo;
        return;
    }
    if (n.startsWith(QLatin1String("Termo"), Qt::CaseInsensitive)) {
        const DadosTermoRazao &d = m_dadosTermo;
        const QString local = d.cidade + (d.uf.isEmpty() ? QString() : QStringLiteral("/") + d.uf);
        // Joins place and date, as in "City/UF, dd/MM/yyyy". Without a place the date stands
        // alone, with no leading comma.
        auto localData = [&local](const QDate &data) {
            const QString dia = data.toString(QStringLiteral("dd/MM/yyyy"));
            return local.isEmpty() ? dia : local + QStringLiteral(", ") + dia;
        };
        const QString k = n.toUpper();
        if (k == QLatin1String("TERMOORGAO"))
            value = d.orgao;
        else if (k == QLatin1String("TERMOSOCIO"))
            value = d.socio;
        else if (k == QLatin1String("TERMOSOCIODOCUMENTO"))
            value = d.socioDocumento.isEmpty() ? QString() : QStringLiteral("CPF/CNPJ: ") + d.socioDocumento;
        else if (k == QLatin1String("TERMOCONTADOR"))
            value = d.contador;
        else if (k == QLatin1String("TERMOCONTADORCRC"))
            value = d.contadorCRC.isEmpty() ? QString() : QStringLiteral("CRC: ") + d.contadorCRC;
        else if (k == QLatin1String("TERMOENDERECOASSINATURA"))
            value = ckNaoImprimirEndNaAssinatura->isChecked() || d.endereco.isEmpty()
                        ? QString()
                        : QStringLiteral("\n") + d.endereco + (local.isEmpty() ? QString() : QStringLiteral(" - ") + local);
        else if (k == QLatin1String("TERMOLOCALABERTURA"))
            value = localData(edDatIni->GetData());
        else if (k == QLatin1String("TERMOLOCALENCERRAMENTO"))
            value = localData(edDatFin->GetData());
        // A blank text still counts as a valid value, so a signer without a name prints as empty
        // and ends here. Only an unmatched name whose value is still unset continues to the checks
        // below.
        if (value.isValid())
            return;
    }
    if (n.compare(QLatin1String("CopyName0"), Qt::CaseInsensitive) == 0 && m_copyName0.isValid()) {
        value = m_copyName0;
        return;
    }
    if (n.compare(QLatin1String("CopyName1"), Qt::CaseInsensitive) == 0 && m_copyName1.isValid()) {
        value = m_copyName1;
        return;
    }
    TfrRelatorio_Contas_Zorvanta::frxUserDataSetGetValue(name, value);
}

// --- title accounts ---------------------------------------------------------------------------------------------------

void TfrRelRazao::GetContasTitulos()
{
    // The manager is created once and reused, but the chart is loaded on every call because the
    // company may have changed between runs.
    if (!FPlanoContasIndex) {
        FPlanoContasIndex = TContasPlanosMGR::CreateMgr(this, false);
        FPlanoContasIndex->setObjectName(QStringLiteral("FPlanoContasIndex"));
    }
    carregaContasDoPlano(*FPlanoContasIndex, PlanoEmpresa());
    ClientDataSet &ds = FPlanoContasIndex->DataSet();
    // Two indexes serve the two lookups of GetContaTitulo: by account code to find the starting
    // account, and by classification to climb to the accounts above it.
    ds.AddIndex(QStringLiteral("iCODIGO"), QStringLiteral("BDCODTPLA"), IndexOptions{true, false});
    ds.AddIndex(QStringLiteral("iCLASSIFICACAO"), QStringLiteral("BDCTALON"), IndexOptions{true, false});
    // The remembered text may belong to another chart or to other print options, so it is dropped
    // together with the old rows.
    FCacheContasNivelContas = -1;
    FCacheContasNivelContasResult.clear();
}

// Builds the lines naming the accounts above prConta, one per level with the highest first. It
// needs both indexes made by GetContasTitulos and loads them itself if that has not happened yet.
QString TfrRelRazao::GetContaTitulo(int prConta)
{
    if (!ckMostraContaTitulo->isChecked())
        return QString();
    // Consecutive ledger rows usually share their account, so remembering a single result avoids
    // repeating the climb for each row.
    if (prConta == FCacheContasNivelContas)
        return FCacheContasNivelContasResult;
    if (!FPlanoContasIndex)
        GetContasTitulos();
    ClientDataSet &ds = FPlanoContasIndex->DataSet();
    QString texto;
    // FindKey searches the active index, and the previous call may have left the classification
    // index active. The code index is therefore selected again each time.
    ds.SetIndexName(QStringLiteral("iCODIGO"));
    if (ds.FindKey({prConta})) {
        QString classificacao = ds.FN("BDCTALON").AsString().trimmed();
        ds.SetIndexName(QStringLiteral("iCLASSIFICACAO"));
        const int impCta = rgImpCta->ItemIndex();
        int restantes = edMostraContaTitulo->value();
        // Climbs until the requested number of levels is used up or the classification has no dot
        // left. The counter drops before the lookup, so a level without an account uses up its
        // turn: three levels asked with one missing give two lines.
        while (classificacao.contains(QLatin1Char('.')) && restantes > 0) {
            --restantes;
            classificacao = TContasPlanosMGR::GetNivelAcimaConta(classificacao);
            if (!ds.FindKey({classificacao}))
                continue;   // a level without an account of its own is skipped
            QString linha;
            // Choice 0 prints the account code, 1 the classification and 2 both, with the code
            // first. The name follows in every case.
            if (impCta == 0 || impCta == 2)
                linha += QString::number(ds.FN("BDCODTPLA").AsInteger()) + QStringLiteral(" - ");
            if (impCta == 1 || impCta == 2)
                linha += ds.FN("BDCTALON").AsString().trimmed() + QStringLiteral(" - ");
            linha += ds.FN("BDNOMCTA").AsString().trimmed() + QStringLiteral("\r\n");
            // Each higher account is placed in front of the text collected so far, which turns the
            // upward climb into top-down order.
            texto = linha + texto;
        }
    }
    // An empty result is remembered too, so an account that is not found is not searched for again
    // on the next row.
    FCacheContasNivelContas = prConta;
    FCacheContasNivelContasResult = texto;
    return texto;
}

// --- single cost centre -----------------------------------------------------------------------------------------------

void TfrRelRazao::GetLancamentoCC100(const QString &empresas)
{
    // Data of an earlier run is discarded first, since it was read for other dates or companies.
    // The order of the later steps matters as well: the cost centres are loaded only once the
    // entries have been read.
    if (FLancamentoCC100)
        delete FLancamentoCC100.data();
    if (FCentrosCustos)
        delete FCentrosCustos.data();
    FLancamentoCC100 = TSQLMGR::CreateMgr(this);
    if (!carregaLancamentosCC100(*FLancamentoCC100, empresas, edDatIni->GetData(), edDatFin->GetData())) {
        // After a failed load neither manager remains, and GetImpCC100 then answers "0" for rows
        // that carry no centre of their own.
        delete FLancamentoCC100.data();
        return;
    }
    // The field order must match the key that GetImpCC100 passes to FindKey: company, entry key,
    // then debit or credit side.
    FLancamentoCC100->DataSet().AddIndex(QStringLiteral("iCHAVE"), QStringLiteral("BDCODEMP;BDCHAVE;BDDEBCRE"));
    FLancamentoCC100->DataSet().SetIndexName(QStringLiteral("iCHAVE"));
    FCentrosCustos = TSQLMGR::CreateMgr(this);
    carregaCentrosCusto(*FCentrosCustos, edCODEMP->GetCodigoPlanoCentroCustos());
    FCentrosCustos->DataSet().AddIndex(QStringLiteral("iCODTPCC"), QStringLiteral("BDCODTPCC"));
    FCentrosCustos->DataSet().SetIndexName(QStringLiteral("iCODTPCC"));
}

// The centre on the row itself wins. Otherwise the entry's centre is looked up in the data loaded
// by GetLancamentoCC100, and "0" stands for no centre found.
QString TfrRelRazao::GetImpCC100(int prCodEmp, qint64 prChaveLan, int prCodCentro, int prDebCre)
{
    QString r;
    if (prCodCentro > 0)
        r = QString::number(prCodCentro);
    else if (FLancamentoCC100)
        r = FLancamentoCC100->DataSet().FindKey({prCodEmp, prChaveLan, prDebCre})
                ? QString::number(FLancamentoCC100->FN("BDCODTPCC").AsInteger())
                : QStringLiteral("0");
    else
        r = QStringLiteral("0");
    // Swaps the code for the centre's classification when the screen asks for it. If the centre is
    // not in the loaded chart, the lookup fails and the plain code is kept.
    if (r != QLatin1String("0") && rgImpContaCC->ItemIndex() == 1 && ckMostraCC->isChecked() && FCentrosCustos &&
        FCentrosCustos->DataSet().FindKey({r.toInt()}))
        r = FCentrosCustos->FN("BDCTALON").AsString().trimmed();
    return r;
}

// --- clicks inside the preview ----------------------------------------------------------------------------------------

void TfrRelRazao::ReportClickObject(const ReportClick &click)
{
    const QString nome = click.objectName;
    if (nome.compare(QLatin1String("mmColChave"), Qt::CaseInsensitive) == 0) {
        const QStringList p = click.tag.split(QLatin1Char('|'));
        // The tag must have exactly five fields, and empty ones count. "7|3|0|1500|" has a 0 in
        // the third field, so the company is the second one, 3; with another value there it would
        // be 7. The entry key is 1500, and the empty last field means the grouping check does not
        // apply.
        if (p.size() != 5)
            return;
        // Grouped lines stand for several entries, so none can be opened. The count is tested
        // first because item(2) exists only in a list of at least three items.
        if (!p[4].trimmed().isEmpty() && clAgrupaTipoLancamento->count() > 2 &&
            clAgrupaTipoLancamento->item(2)->checkState() == Qt::Checked) {
            MessageDlgQZM(QStringLiteral("Lançamentos do RH agrupados, não podem ser editados."), mtInformation, mbOK);
            return;
        }
        QString empresa = p[2].trimmed() != QLatin1String("0") ? p[0] : p[1];
        // A tag without a company falls back to the one selected on the screen.
        if (empresa.trimmed().isEmpty())
            empresa = QString::number(edCODEMP->ValorInteger());
        TListaObj params;
        // The parameters are handed over by position: company first, then entry key.
        params.AddNew<TInteger_Padrao_QZM>(empresa.trimmed().toLongLong());
        params.AddNew<TInteger_Padrao_QZM>(p[3].trimmed().toLongLong());
        FLancamento = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamento"), this, params);
        if (FLancamento)
            if (auto *chave = FLancamento->findChild<QWidget *>(QStringLiteral("edCHAVE")))
                chave->setFocus();
        return;
    }
    if (nome.compare(QLatin1String("mmColDoc"), Qt::CaseInsensitive) == 0) {
        const QStringList p = click.tag.split(QLatin1Char('|'));
        // This tag has four fields, and a last one that is blank or 0 means there is no linked
        // origin, so the click is ignored without a message.
        if (p.size() != 4 || p[3].trimmed() == QLatin1String("0") || p[3].trimmed().isEmpty())
            return;
        // The origin screens of linked entries are not installed yet: the
        // document is told, and nothing else opens.
        MessageDlgQZM(QStringLiteral("A origem do documento deste lançamento não está disponível neste sistema."),
                      mtInformation, mbOK);
    }
}

void TfrRelRazao::AlertaCloseFormProcLinkReverso()
{
    // The screen has to be enabled before the question is answered, because click() does nothing
    // on a disabled button and a button is disabled along with its parent. Accepting runs the
    // whole preview again, including its checks.
    setEnabled(true);
    if (MessageDlgQZM(QStringLiteral("Atualizar a visualização do razão em vídeo?"), mtInformation, mbYesNo) == mrYes)
        spPreviaImpressao->click();
}

// --- rural properties ---------------------------------------------------------------------------------------------------

void TfrRelRazao::spVINCBEMClick()
{
    auto *lista = new TfrLista_Selecao_Padrao_QZM(this);
    lista->SetTitulo(QStringLiteral("Seleção de imóveis"));
    lista->SetColunas({QStringLiteral("Código"), QStringLiteral("Nome")});
    for (const ImovelRural &i : imoveisRurais(ConexaoDoDono(this), edCODEMP->ValorInteger()))
        lista->AddItem({QString::number(i.codigo), i.nome});
    lista->SetLarguraColuna(0, lista->LarguraColuna(0) + 10);
    // Ticks the earlier choice again. It comes after the items are added, since there must be rows
    // to mark.
    lista->MarcaCodigos(FFiltroImoveis);
    // Blocks the screen while the list is open, so the company and the filter cannot change under
    // it. The callback below enables it again.
    setEnabled(false);
    // No waiting loop: the choice comes back when the list closes.
    QPointer<TfrRelRazao> self(this);
    // The callback can run after the screen has been destroyed. The guarded pointer then reads as
    // null and nothing is touched.
    lista->Executa([self](TfrLista_Selecao_Padrao_QZM &l) {
        if (!self)
            return;
        // Only a confirmed list replaces the filter; closing it any other way keeps the earlier
        // one. The next run hands the text to the query through MontaParametrosRazao.
        if (l.ModalResult() == mrOk)
            self->FFiltroImoveis = l.GetCodigosMarcadosTexto();
        // Placed outside the test so that the screen comes back after a cancelled choice as well.
        self->setEnabled(true);
    });
}

} // namespace zorv
