/*
 * Builds the parameter form for a ledger book's opening and closing terms and feeds the report
 * that prints them. The constructor lays out the panel, FormCreate then loads the templates and
 * creates the in-memory table, and from there every change of company or template runs through
 * setEnabledTermos, which decides what can be edited. On preview, the form's choices and the
 * company's data become one row per term in that table, and the base class takes over the
 * printing. While the report runs it asks for values by name, and these are answered from the
 * controls and from the company data kept by the last preview.
 */
#include "ledger/uRelTermo.h"

#include "ledger/RazaoDados.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace zorv {

namespace {

QCheckBox *caixaTermo(QWidget *pai, const char *nome, const QString &texto)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return c;
}

// The length limit leaves room for thousands separators: 6 digits allow 8 characters, 9 allow 12.
// Callers that need the exact length set it again afterwards.
QLineEdit *editTermo(QWidget *pai, const char *nome, int digitos)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(digitos + digitos / 3);
    return e;
}

// Strips both separators before converting, so "1.234" and "1,234" both give 1234. Empty or
// non-numeric text gives 0, which callers treat as "not filled in".
int inteiroTermo(const QString &t)
{
    QString s = t;
    s.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    return s.trimmed().toInt();
}

} // namespace

// The panel is built here rather than in FormCreate because FormCreate already uses its controls,
// such as ckCarimbo and cbCODREP. The base's own date and accounting groups are hidden, since the
// panel brings its own period fields.
TfrRelTermo::TfrRelTermo(QWidget *parent) : TfrRelatorio_Padrao_Empresa_Zorvanta(parent)
{
    setObjectName(QStringLiteral("frRelTermo"));
    setWindowTitle(QStringLiteral("Termo"));
    gbData->hide();
    rgContabilizacao->hide();
    montaPainelTermo();
}

TfrRelTermo::~TfrRelTermo() = default;

void TfrRelTermo::montaPainelTermo()
{
    auto *painel = new QWidget(pnRelatorio_Padrao);
    auto *g = new QGridLayout(painel);
    auto *gbPeriodo = new QGroupBox(QStringLiteral(" Período de escrituração "), painel);
    auto *lp = new QHBoxLayout(gbPeriodo);
    edDATINI = new TEdit_Date_Padrao_QZM(gbPeriodo);
    edDATINI->setObjectName(QStringLiteral("edDATINI"));
    edDATFIN = new TEdit_Date_Padrao_QZM(gbPeriodo);
    edDATFIN->setObjectName(QStringLiteral("edDATFIN"));
    lp->addWidget(edDATINI);
    lp->addWidget(new QLabel(QStringLiteral("à"), gbPeriodo));
    lp->addWidget(edDATFIN);
    g->addWidget(gbPeriodo, 0, 0, 1, 2);

    // The order of these captions matters: index 4 is tested elsewhere to mean a free title typed
    // in edRelatorio, and for the others the caption itself becomes the book's title.
    rgRelatorio = new TRadioGroup_Padrao_QZM(QStringLiteral(" Relatório "),
                                             {QStringLiteral("Diário"), QStringLiteral("Razão"),
                                              QStringLiteral("Livro caixa"), QStringLiteral("Lalur"),
                                              QStringLiteral("Outros")},
                                             painel);
    rgRelatorio->setObjectName(QStringLiteral("rgRelatorio"));
    rgRelatorio->SetItemIndex(0);
    g->addWidget(rgRelatorio, 1, 0);
    edRelatorio = editTermo(painel, "edRelatorio", 33);
    // editTermo would allow 44 characters (33 + 11); this field holds a title, not a grouped
    // number, so the limit goes back to 33.
    edRelatorio->setMaxLength(33);
    edRelatorio->setEnabled(false);
    g->addWidget(edRelatorio, 2, 0);
    terDataRelatorio = new TRadioGroup_Padrao_QZM(QStringLiteral(" Usar no relatório "),
                                                  {QStringLiteral("Data da constituição"),
                                                   QStringLiteral("Data de início das atividades")},
                                                  painel);
    terDataRelatorio->setObjectName(QStringLiteral("terDataRelatorio"));
    terDataRelatorio->SetItemIndex(0);
    g->addWidget(terDataRelatorio, 1, 1);

    auto *gbDados = new QGroupBox(painel);
    auto *ld = new QGridLayout(gbDados);
    int r = 0;
    // Adds one label and control per call and advances r, which is captured by reference, so the
    // rows follow the order of the calls. The label is returned for callers that must enable or
    // disable it later.
    auto linha = [&](const QString &rotulo, QWidget *w) {
        auto *lb = new QLabel(rotulo, gbDados);
        ld->addWidget(lb, r, 0);
        ld->addWidget(w, r, 1);
        ++r;
        return lb;
    };
    edPagIni = editTermo(gbDados, "edPagIni", 6);
    edPagIni->setValidator(new QIntValidator(0, 999999, edPagIni));
    linha(QStringLiteral("Página inicial:"), edPagIni);
    edPagFin = editTermo(gbDados, "edPagFin", 6);
    edPagFin->setValidator(new QIntValidator(0, 999999, edPagFin));
    linha(QStringLiteral("Página final:"), edPagFin);
    edDtEncerraExeSocial = new TEdit_Date_Padrao_QZM(gbDados);
    edDtEncerraExeSocial->setObjectName(QStringLiteral("edDtEncerraExeSocial"));
    linha(QStringLiteral("Data de encerramento do exercício social:"), edDtEncerraExeSocial);
    edNUMLIV = editTermo(gbDados, "edNUMLIV", 9);
    edNUMLIV->setText(QStringLiteral("0"));
    lbNUMLIV = linha(QStringLiteral("Número livro:"), edNUMLIV);
    lbNUMLIV->setObjectName(QStringLiteral("lbNUMLIV"));
    cbTermo = new TComboBox_Padrao_QZM(gbDados);
    cbTermo->setObjectName(QStringLiteral("cbTermo"));
    // The preview reads this choice by position: 0 opening, 1 closing, 2 both. Reordering the
    // items would print the wrong term.
    cbTermo->SetItems({QStringLiteral("Abertura"), QStringLiteral("Encerramento"), QStringLiteral("Ambos")});
    cbTermo->SetItemIndex(0);
    linha(QStringLiteral("Termo:"), cbTermo);
    cbCODREP = new QComboBox(gbDados);
    cbCODREP->setObjectName(QStringLiteral("cbCODREP"));
    // The blank first entry means "no template". It also keeps the current index at 0 when
    // FormCreate appends the templates, so loading them doesn't fire the change handler.
    cbCODREP->addItem(QString(), QVariant());
    linha(QStringLiteral("Gerador:"), cbCODREP);
    g->addWidget(gbDados, 3, 0, 1, 2);

    ckCarimbo = caixaTermo(painel, "ckCarimbo", QStringLiteral("Carimbo homologação"));
    ckTitulo = caixaTermo(painel, "ckTitulo", QStringLiteral("Imprimir nome da empresa no cabeçalho"));
    // Hidden and left out of the grid, but its state still answers the "Imprimir empresa" field of
    // the report.
    ckTitulo->hide();
    ckNaoImprimirEndNaAssinatura =
        caixaTermo(painel, "ckNaoImprimirEndNaAssinatura", QStringLiteral("Não imprimir endereço na assinatura"));
    ckNaoImprimirEndNosTermos =
        caixaTermo(painel, "ckNaoImprimirEndNosTermos", QStringLiteral("Não imprimir o endereço nos termos"));
    g->addWidget(ckCarimbo, 4, 0);
    g->addWidget(ckNaoImprimirEndNaAssinatura, 5, 0);
    g->addWidget(ckNaoImprimirEndNosTermos, 6, 0);

    auto *gbAss = new QGroupBox(QStringLiteral("Assinatura"), painel);
    auto *la = new QGridLayout(gbAss);
    edSocioResponsavelTermos = editTermo(gbAss, "edSocioResponsavelTermos", 6);
    edSocioResponsavelTermos->setMaxLength(6);
    edSocioResponsavelTermos->setToolTip(QStringLiteral("Sócio responsável pela assinatura dos termos"));
    la->addWidget(new QLabel(QStringLiteral("Sócio responsável:"), gbAss), 0, 0);
    la->addWidget(edSocioResponsavelTermos, 0, 1);
    edContadorTermos = editTermo(gbAss, "edContadorTermos", 6);
    edContadorTermos->setMaxLength(6);
    la->addWidget(new QLabel(QStringLiteral("Contador:"), gbAss), 1, 0);
    la->addWidget(edContadorTermos, 1, 1);
    g->addWidget(gbAss, 4, 1, 3, 1);
    LayoutRelatorio()->addWidget(painel);

    // Signals are connected last, so the initial selections made above don't run the handlers
    // while the panel is half built.
    connect(rgRelatorio, &TRadioGroup_Padrao_QZM::OnClick, this, [this](int) { rgRelatorioClick(); });
    connect(edDATFIN, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { edDATFINExit(); });
    connect(cbCODREP, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cbCODREPChange(); });
    if (spSelecionar)
        connect(spSelecionar, &QToolButton::clicked, this, [this] { spSelecionarClick(); });
}

// True once the flag is set, or when the direct parent is the report generator. The class name is
// compared by its ending because Qt includes the namespace in className().
bool TfrRelTermo::AbertoPeloGerador() const
{
    const QObject *dono = parent();
    return FAbertoPeloGerador ||
           (dono && QString::fromLatin1(dono->metaObject()->className()).endsWith(QLatin1String("TfrGeradorRelatorio_Padrao_QZM")));
}

void TfrRelTermo::FormCreate()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormCreate();
    // These names are the contract with frxUserDataSetGetValue, which compares them without regard
    // to case; a renamed field has to change in both places.
    for (const char *campo : {"Data inicial escrituração", "Data final escrituração", "Data", "Número livro", "Outro",
                              "Carimbo homologação", "Imprimir empresa", "Termo", "Usar no relatório", "Relatório"})
        setDefaultField(QString::fromUtf8(campo));
    setReportDll(FDllReportZrv);
    // The base always prints the term.
    m_imprimeTermo = new QCheckBox(this);
    m_imprimeTermo->setObjectName(QStringLiteral("ckImprimeTermo"));
    m_imprimeTermo->setChecked(true);
    m_imprimeTermo->hide();
    setImprimirTermo(m_imprimeTermo);
    setImprimirCarimbo(ckCarimbo);
    setNaoImprimirEnderecoAssinatura(ckNaoImprimirEndNaAssinatura);
    setNaoImprimirEndTermos(ckNaoImprimirEndNosTermos);
    SetProtocolar(false);
    ckImprimirDadosReferenciais->setText(QStringLiteral("Imprimir conforme a alteração cadastral"));
    // The template's key travels as item data: SetListaObj searches by it and setEnabledTermos
    // reads its leading number.
    for (const ModeloTermoRazao &m : modelosTermoRazao(ConexaoDoDono(this)))
        cbCODREP->addItem(m.nome, m.retorno);
    m_termos = new ClientDataSet(this);
    m_termos->setObjectName(QStringLiteral("frxTermo"));
    // AppendRecord in the preview fills these fields by position: title, text, place and date,
    // stamp. Both lists must keep the same order.
    for (const char *f : {"prtitulo", "prtermo", "prlocal", "prcarimbo"})
        m_termos->AddFieldDef(QString::fromLatin1(f), FieldType::String);
    m_termos->CreateDataSet();
}

void TfrRelTermo::FormShow()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::FormShow();
    if (spAssinatura)
        spAssinatura->hide();
}

void TfrRelTermo::FormClose() { TfrRelatorio_Padrao_Empresa_Zorvanta::FormClose(); }

// Applies only when the generator opened the form and passed at least one object; the first
// object's "Value" property is the template key. An unknown key leaves the selection as it was,
// but the combo is locked either way, since the generator has chosen the template.
void TfrRelTermo::SetListaObj(const TListaObj &lista)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::SetListaObj(lista);
    if (!AbertoPeloGerador() || lista.Count() == 0)
        return;
    FAbertoPeloGerador = true;
    const QString modelo = lista.Obj(0) ? lista.Obj(0)->property("Value").toString() : QString();
    const int i = cbCODREP->findData(modelo);
    // Changing the index runs setEnabledTermos through the change signal, so the other controls
    // already follow the template before the combo is locked below.
    if (i >= 0)
        cbCODREP->setCurrentIndex(i);
    cbCODREP->setEnabled(false);
    if (spSelecionar)
        spSelecionar->setEnabled(false);
}

// Returns the registry body of the current company, trimmed and in upper case so that it can be
// compared with fixed names such as "JUNTA". With no company it returns an empty string and makes
// no lookup.
QString TfrRelTermo::orgaoEmpresa() const
{
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0)
        return QString();
    return TEmpresasMGR::GetRetornaCampoEmpresa(const_cast<TfrRelTermo *>(this), empresa, QStringLiteral("BDORGAOEMP"))
        .toString()
        .trimmed()
        .toUpper();
}

// Recomputes the state of the controls from three inputs: the caller's flag, the chosen template
// and the company's registry body. The steps depend on their order, because e may be lowered in
// step 3 and the later steps rely on it, while the controls set in step 1 follow the caller's flag
// alone.
void TfrRelTermo::setEnabledTermos(bool prEnabled)
{
    bool e = prEnabled;
    const bool gerador = AbertoPeloGerador();
    // 1
    cbCODREP->setEnabled(e && !gerador);
    for (QWidget *w : {static_cast<QWidget *>(ckImprimirDadosReferenciais), static_cast<QWidget *>(lbNUMLIV),
                       static_cast<QWidget *>(edNUMLIV), static_cast<QWidget *>(edSocioResponsavelTermos),
                       static_cast<QWidget *>(edContadorTermos)})
        w->setEnabled(e);
    // 2
    if (!cbCODREP->isEnabled() && cbCODREP->currentIndex() > 0 && !gerador)
        cbCODREP->setCurrentIndex(0);
    // 3
    if (e) {
        // The number before the first dot decides: a key such as "12.x" gives 12 and turns the
        // term options off, while "0.x", a key without a leading number or the blank entry leaves
        // them on.
        const QString chave = cbCODREP->currentData().toString();
        e = chave.isEmpty() || chave.section(QLatin1Char('.'), 0, 0).toInt() <= 0;
    }
    // 4
    for (QWidget *w : {static_cast<QWidget *>(terDataRelatorio), static_cast<QWidget *>(ckCarimbo),
                       static_cast<QWidget *>(ckNaoImprimirEndNosTermos)})
        w->setEnabled(e);
    // 5
    for (QLineEdit *ed : {edSocioResponsavelTermos, edContadorTermos})
        if (!ed->isEnabled() && ed->text().toInt() > 0)
            ed->clear();
    const int empresa = edCODEMP->ValorInteger();
    const QString orgao = orgaoEmpresa();
    // 6
    if (e && empresa > 0 && orgao != QLatin1String("JUNTA") && orgao != QLatin1String("OAB")) {
        ckCarimbo->setEnabled(false);
        ckCarimbo->setChecked(false);
    }
    // 7
    if (!edNUMLIV->isEnabled())
        edNUMLIV->clear();
    // Tests e rather than the box's own state: step 1 enabled the box before the template was
    // considered, so a numbered template unticks it without disabling it.
    if (!e)
        ckImprimirDadosReferenciais->setChecked(false);
    if (!ckNaoImprimirEndNosTermos->isEnabled())
        ckNaoImprimirEndNosTermos->setChecked(false);
    // 8
    if (empresa > 0) {
        ckNaoImprimirEndNaAssinatura->setEnabled(orgao == QStringLiteral("CARTÓRIO") && e);
        // Disabled boxes are also unticked because the preview and the report fields read only
        // whether a box is checked, not whether it is enabled.
        if (!ckNaoImprimirEndNaAssinatura->isEnabled())
            ckNaoImprimirEndNaAssinatura->setChecked(false);
        ckCarimbo->setEnabled(e && (orgao == QLatin1String("JUNTA") || orgao == QLatin1String("OAB")));
        if (!ckCarimbo->isEnabled())
            ckCarimbo->setChecked(false);
    }
}

// Leaving the final date overwrites the closing date of the fiscal year, including one typed by
// hand, so a different closing date has to be entered afterwards.
void TfrRelTermo::edDATFINExit() { edDtEncerraExeSocial->setText(edDATFIN->text()); }

void TfrRelTermo::rgRelatorioClick() { edRelatorio->setEnabled(rgRelatorio->ItemIndex() == 4); }

void TfrRelTermo::cbCODREPChange() { setEnabledTermos(true); }

void TfrRelTermo::spSelecionarClick() { setEnabledTermos(true); }

void TfrRelTermo::edCODEMPExit()
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPExit();
    ckCarimbo->setEnabled(true);
    // The company's search ran inside the base's exit: the registry
    // office's rule has the last word, or a notary's company would be
    // offered the stamp.
    setEnabledTermos(true);
}

// The base handles the search result first; the rules then run again because another company may
// have another registry body.
void TfrRelTermo::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPAfterSearch(sender, campos);
    setEnabledTermos(true);
}

// For "Outros" the typed text is the title, otherwise the selected caption. With nothing selected,
// value() yields an empty string instead of reading out of range.
QString TfrRelTermo::TituloRel() const
{
    return rgRelatorio->ItemIndex() == 4 ? edRelatorio->text() : rgRelatorio->Items().value(rgRelatorio->ItemIndex());
}

QString TfrRelTermo::GetNomeArquivoPDF()
{
    // A file name carries no slash: the dates go with dashes.
    QString nome = windowTitle() + QStringLiteral(" de ") + edDATINI->text() + QStringLiteral(" até ") + edDATFIN->text();
    return nome.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Validates, gathers the data, fills the term table and only then calls the base preview, which
// needs all of it in place.
void TfrRelTermo::spPreviaImpressaoClick(QObject *sender)
{
    SetContadorTermo(edContadorTermos->text().toInt());
    // The closing date is required even when only the opening term is requested. Returning here
    // leaves the table and m_dados from the previous preview untouched.
    if (!edDtEncerraExeSocial->GetData().isValid()) {
        MessageDlgQZM(QStringLiteral("Favor inserir uma data de encerramento do exercício social válida."), mtInformation,
                      mbOK);
        edDtEncerraExeSocial->setFocus();
        return;
    }
    const int empresa = edCODEMP->ValorInteger();
    // The signers typed; without them, those the books take by default.
    int socio = edSocioResponsavelTermos->text().toInt(), contador = edContadorTermos->text().toInt();
    {
        // Defaults, looked up for the final date of the period, fill only the gaps: with partner
        // 15 typed and the accountant blank, 15 stays and the accountant comes from the default. A
        // disabled field takes no default and remains 0.
        int socioPadrao = 0, contadorPadrao = 0;
        signatariosLivro(ConexaoDoDono(this), empresa, edDATFIN->GetData(), socioPadrao, contadorPadrao);
        if (socio <= 0 && edSocioResponsavelTermos->isEnabled())
            socio = socioPadrao;
        if (contador <= 0 && edContadorTermos->isEnabled())
            contador = contadorPadrao;
    }
    // Kept in a member, not a local, because frxUserDataSetGetValue reads the signers from it when
    // the report asks for them.
    m_dados = dadosTermoLivro(ConexaoDoDono(this), empresa, socio, contador);
    OpcoesTermoLivro o;
    o.livro = TituloRel();
    o.numero = inteiroTermo(edNUMLIV->text());
    // Pages start at 1 and the last is never below the first: blank fields give 1 and 1, while 5
    // and 3 give 5 and 5.
    o.primeira = std::max(1, edPagIni->text().toInt());
    o.ultima = std::max(o.primeira, edPagFin->text().toInt());
    o.inicio = edDATINI->GetData();
    o.fim = edDATFIN->GetData();
    o.semEndereco = ckNaoImprimirEndNosTermos->isChecked();
    o.usaConstituicao = terDataRelatorio->ItemIndex() != 1;
    // Without emptying the table, a second preview would add its terms to those of the previous
    // one.
    m_termos->EmptyDataSet();
    const QString carimbo = ckCarimbo->isChecked() ? QStringLiteral("Espaço reservado à autenticação da ") + m_dados.orgao
                                                   : QString();
    // Appends one row. The options are shared by both terms, so the two fields that differ are set
    // again on each call; the opening term carries a null fiscal closing date and is dated at the
    // start of the period, the closing term at its end.
    auto termo = [&](bool abertura) {
        o.abertura = abertura;
        o.encerramentoExercicio = abertura ? QDate() : edDtEncerraExeSocial->GetData();
        m_termos->AppendRecord({abertura ? QStringLiteral("TERMO DE ABERTURA") : QStringLiteral("TERMO DE ENCERRAMENTO"),
                                textoTermoLivro(m_dados, o),
                                localDataTermo(m_dados, abertura ? o.inicio : o.fim), carimbo});
    };
    // "Ambos" (2) passes both tests and gives two rows, the opening term first.
    const int qual = cbTermo->ItemIndex();
    if (qual == 0 || qual == 2)
        termo(true);
    if (qual == 1 || qual == 2)
        termo(false);
    // Appending leaves the cursor on the last row, so it goes back to the first before the report
    // reads the table.
    m_termos->First();
    frxDBDados = m_termos;
    frxFonteDados = nullptr;
    TfrRelatorio_Padrao_Empresa_Zorvanta::spPreviaImpressaoClick(sender);
}

ReportDefinition TfrRelTermo::GetDefinicaoRelatorio() { return ModeloTermo(); }

// The base answers first and the names below override it, so a name not listed here keeps the
// base's value. Signer fields reflect the last preview rather than what is typed now, and their
// document labels are left out when the number is empty.
void TfrRelTermo::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    TfrRelatorio_Padrao_Empresa_Zorvanta::frxUserDataSetGetValue(name, value);
    const QString n = name.trimmed();
    // The names are decoded as UTF-8 because several have accents; read as Latin-1, "Número livro"
    // would never match.
    auto eh = [&n](const char *v) { return n.compare(QString::fromUtf8(v), Qt::CaseInsensitive) == 0; };
    if (eh("Data inicial escrituração"))
        value = edDATINI->text();
    else if (eh("Data final escrituração"))
        value = edDATFIN->text();
    else if (eh("Número livro"))
        value = inteiroTermo(edNUMLIV->text());
    else if (eh("Outro"))
        value = edRelatorio->text();
    else if (eh("Carimbo homologação"))
        value = ckCarimbo->isChecked();
    else if (eh("Imprimir empresa"))
        value = ckTitulo->isChecked();
    else if (eh("Termo"))
        value = cbTermo->ItemIndex();
    else if (eh("Usar no relatório"))
        value = terDataRelatorio->ItemIndex();
    else if (eh("Relatório"))
        value = rgRelatorio->ItemIndex();
    else if (eh("cbcodrep"))
        value = cbCODREP->currentIndex();
    else if (eh("TermoSocio"))
        value = m_dados.socio;
    else if (eh("TermoSocioDocumento"))
        value = m_dados.socioDocumento.isEmpty() ? QString() : QStringLiteral("CPF/CNPJ: ") + m_dados.socioDocumento;
    else if (eh("TermoContador"))
        value = m_dados.contador;
    else if (eh("TermoContadorCRC"))
        value = m_dados.contadorCRC.isEmpty() ? QString() : QStringLiteral("CRC: ") + m_dados.contadorCRC;
}

// The registered name is the key by which the form's class is found; the finalization must use the
// same string to remove it.
void uRelTermo_Initialization() { RegisterClass<TfrRelTermo>(QStringLiteral("TfrRelTermo")); }

void uRelTermo_Finalization() { UnRegisterClass(QStringLiteral("TfrRelTermo")); }

} // namespace zorv
