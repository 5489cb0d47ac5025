/*
 * Builds the entry screen for a Sped ECD export and keeps its options consistent with the company,
 * the period and the bookkeeping form. The constructor creates four tabs and the toolbar and
 * connects the signals last; FormCreate and FormShow then set the starting state. Choosing a
 * company fills the lists and loads its saved options, and leaving the date fields refills or
 * locks whatever depends on the year. Queries go to the ecdtela functions and the manager classes,
 * and the toolbar opens other forms by class name with positional parameter lists.
 * FCarregandoValores silences notices while saved options load, and FConfigPadrao marks a company
 * whose default configuration locks fields.
 */
#include "sped_ecd/uExportacaoSpedZorv.h"

#include "sped_ecd/ExportacaoSpedZorvDados.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/LookupKinds.h"
#include "platform/accounting/TControleLivroECD.h"
#include "platform/accounting/TControleLivroMGR.h"
#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"
#include "platform/accounting/PreparacaoSpedFContMGR.h"
#include "platform/accounting/TPLANO_PADRAO_ECFMGR.h"
#include "platform/rtl/TArrayOfArrayOfString.h"
#include "platform/accounting/TVALIDACAOSPED_AGENDAMENTOSMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zorv {

// These three texts are also markers. cbEscrituracaoChange compares the field with the second and
// third to tell a text it wrote itself from one the user typed, so an altered constant is no
// longer recognised in a field that holds the old wording.
const QString TfrExportacaoSpedZorv::C_NATUREZA_PADRAO = QStringLiteral("REGISTRO DO LIVRO DIÁRIO");
const QString TfrExportacaoSpedZorv::C_NATUREZA_RAS = QStringLiteral("RAZAO_AUXILIAR_DAS_SUBCONTAS");
const QString TfrExportacaoSpedZorv::C_NATUREZA_INV = QStringLiteral("Livro inventário para construção civil");
// Starts with a comma because spPlanoSpedClick puts the user's name in front of it to form the
// whole sentence.
const QString TfrExportacaoSpedZorv::C_MENSAGEM_PERMISSAO =
    QStringLiteral(", você não tem permissão para acessar a tela \"^Plano de contas referencial\".");

namespace {

// Items of the bookkeeping form; 4 is the SCP form, 5 and 6 the two "Z".
enum : int { kFormaSCP = 4, kFormaSubcontas = 5, kFormaInventario = 6 };

// Serves both as the object name of the form and as the key under which its saved options are
// stored and looked up. With another value, the configurations already saved under this one would
// no longer be found.
const QString kTelaConfig = QStringLiteral("frExportacaoSpedZorv");
// MatrizFiliais compares the combo's current text with this constant, and the combo item is built
// from it too, so the two stay equal down to the long dash. The sibling item is a plain literal
// since nothing compares against it.
const QString kDescentralizada = QStringLiteral("1 – Escrituração Descentralizada");

// The object name is set besides the member variable because some code works by name: eszLinha,
// for one, recognises name panels by the start of it. The parent widget owns the label.
QLabel *eszRotulo(QWidget *parent, const char *nome, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// An information icon: a balloon with fixed lines beside a field.
QLabel *eszIcone(QWidget *parent, const char *nome, const QStringList &linhas)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    l->setToolTip(linhas.join(QLatin1Char('\n')));
    return l;
}

// The index is set here, during building, when conecta() has not run yet; the starting choice
// therefore triggers no change handler.
TComboBox_Padrao_QZM *eszCombo(QWidget *parent, const char *nome, const QStringList &itens, int indice = 0)
{
    auto *c = new TComboBox_Padrao_QZM(parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->SetItems(itens);
    c->setCurrentIndex(indice);
    return c;
}

TEdit_Date_Padrao_QZM *eszData(QWidget *parent, const char *nome)
{
    auto *d = new TEdit_Date_Padrao_QZM(parent);
    d->setObjectName(QString::fromLatin1(nome));
    d->setMaximumWidth(110);
    return d;
}

// The limit counts every character of the text, punctuation included. A CNPJ field gets 18 for
// that reason: 14 digits plus two dots, a slash and a hyphen.
TEdit_String_Padrao *eszTexto(QWidget *parent, const char *nome, int tamanho)
{
    auto *e = new TEdit_String_Padrao(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

// A digitos of 0 means no digit count is set and the control keeps its own; the account fields use
// this, while plan and company codes pass 6 or 9. Without a painel, no description panel is linked
// to the edit.
TEdit_Codigo_Search_ZorvantA *eszCodigo(QWidget *parent, const char *nome, TTipoCodigo tipo, int digitos,
                                        QLabel *painel = nullptr)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTipoCodigo(tipo);
    if (digitos > 0)
        e->SetDigitos(digitos);
    e->SetAceitaRetornoNulo(true);
    e->setMaximumWidth(110);
    if (painel)
        e->SetPainelDescricao(painel);
    return e;
}

QListWidget *eszLista(QWidget *parent, const char *nome)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Passing the list to the item's constructor appends the item and hands its ownership to the list.
// Setting the flags and the check state on an item already in the list emits itemChanged, so a
// caller with a handler on that signal must block it while filling.
QListWidgetItem *eszItemMarcavel(QListWidget *lista, const QString &texto, bool marcado)
{
    auto *item = new QListWidgetItem(texto, lista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Returns the texts in list order. Only the check state is looked at, so an item that is checked
// but disabled still counts as selected.
QStringList eszTextos(const QListWidget *lista, bool somenteMarcados)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        if (!somenteMarcados || lista->item(i)->checkState() == Qt::Checked)
            out << lista->item(i)->text();
    return out;
}

// A row of a form grid: the label in column 0, the control (and what
// follows it) in column 1.
void eszLinha(QGridLayout *g, QWidget *rotulo, QWidget *controle, QWidget *extra = nullptr, QWidget *extra2 = nullptr)
{
    // Read once before anything is added, because adding a widget makes the count grow and the
    // control would then land one row below its label. A new QGridLayout already reports one row,
    // so the first call on an empty grid uses row 1.
    const int r = g->rowCount();
    if (rotulo)
        g->addWidget(rotulo, r, 0);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(controle);
    if (extra)
        h->addWidget(extra);
    if (extra2)
        h->addWidget(extra2);
    // A name panel takes the rest of the row; other rows keep their width.
    auto painel = [](QWidget *w) { return w && w->objectName().startsWith(QLatin1String("pn")); };
    // The decision rests on object names: a panel whose name does not begin with "pn" gets a
    // stretch beside it and no longer fills the row. Null extras count as no panel.
    if (!painel(extra) && !painel(extra2))
        h->addStretch(1);
    g->addLayout(h, r, 1);
}

// Tells whether the form is embedded in the accounting-audit screen by walking up from the parent
// of o; o itself is not tested, and a null o gives false. The end of the class name is compared
// because Qt's className() includes the namespace, as in "zorv::TfrProcessoAuditoriaContabil".
bool eszNaAuditoria(const QObject *o)
{
    for (const QObject *p = o ? o->parent() : nullptr; p; p = p->parent()) {
        const QString nome = QString::fromLatin1(p->metaObject()->className());
        if (nome.endsWith(QLatin1String("TfrProcessoAuditoriaContabil")))
            return true;
    }
    return false;
}

// Returns true when the text holds no digit at all, which is how an untouched masked field looks.
// An empty CNPJ field reads "../-" and gives true; once one digit is typed the result is false.
bool eszDigitosSoDocumento(const QString &t)
{
    QString d;
    for (QChar ch : t)
        if (ch.isDigit())
            d += ch;
    return d.isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Building
// ---------------------------------------------------------------------------------------------------

TfrExportacaoSpedZorv::TfrExportacaoSpedZorv(QWidget *parent) : TfrIntegracao_Empresa_Padrao_QZM(parent)
{
    // Labels, panels and buttons used here without being created, such as lbArquivo, edCODEMP and
    // pnCadastro_Padrao, come from the base form, whose constructor has already run.
    setObjectName(kTelaConfig);
    setWindowTitle(QStringLiteral("Exportação de dados para o Sped contábil"));
    lbArquivo->setText(QStringLiteral("Caminho:"));
    edCODEMP->SetDigitos(9);
    lbCidadeEmpresa = new QLabel(pnEmpresa);
    lbCidadeEmpresa->setObjectName(QStringLiteral("lbCidadeEmpresa"));
    // Without a layout on the panel the label still exists as its child, so later calls on it stay
    // valid; it is just not placed in a row.
    if (auto *l = pnEmpresa->layout())
        l->addWidget(lbCidadeEmpresa);

    auto *v = new QVBoxLayout(pnCadastro_Padrao);
    v->setContentsMargins(6, 6, 6, 6);
    pgRegistros = new QTabWidget(pnCadastro_Padrao);
    pgRegistros->setObjectName(QStringLiteral("pgRegistros"));
    pgRegistros->setTabPosition(QTabWidget::South);
    // Keeps the tab bar itself out of the keyboard sequence. Tab and Shift+Tab walk through the
    // fields, and moveFoco turns the page when the next field lies on another one.
    pgRegistros->tabBar()->setFocusPolicy(Qt::NoFocus);
    v->addWidget(pgRegistros);

    // This tab has to be built first: montaPainelAdicionais ends with regraEstoque, which reads
    // the bookkeeping form and the initial date created here.
    montaPainelAbertura();
    montaPainelAdicionais();
    montaPainelDemonstracoes();
    montaPainelAssinatura();
    montaBarra();
    pgRegistros->setCurrentIndex(0);

    SelecionaCentroCustos = new TSelecionaCentroCustos_QZM(this);
    SelecionaCentroCustos->setObjectName(QStringLiteral("SelecionaCentroCustos"));
    SelecionaCentroCustos->SetEditEmpresa(edCODEMP);
    // Connected last so that the indexes and check states set while building do not run handlers,
    // many of which touch fields of other tabs or query the database.
    conecta();
}

TfrExportacaoSpedZorv::~TfrExportacaoSpedZorv() = default;

void TfrExportacaoSpedZorv::montaPainelAbertura()
{
    tsAbertura = new QWidget;
    tsAbertura->setObjectName(QStringLiteral("tsAbertura"));
    pgRegistros->addTab(tsAbertura, QStringLiteral("Abertura"));
    auto *g = new QGridLayout(tsAbertura);
    QWidget *p = tsAbertura;

    lbEscrituracao = eszRotulo(p, "lbEscrituracao", QStringLiteral("Forma de escrituração:"));
    // The position of each item is its value. Handlers compare currentIndex() with the kForma
    // constants, so an item inserted or moved here must be matched in that enum. The last two
    // texts both begin with Z and cannot be told apart by their letter.
    cbEscrituracao = eszCombo(p, "cbEscrituracao",
                              {QStringLiteral("G - Livro Diário (Completo, sem escrituração auxiliar)"),
                               QStringLiteral("R - Livro Diário com Escrituração Resumida ( com escrituração auxiliar)"),
                               QStringLiteral("A - Livro Diário Auxiliar ao Diário com Escrituração Resumida"),
                               QStringLiteral("B - Livro Balancetes Diários e Balanços"),
                               QStringLiteral("S - Escrituração SCP mantida pelo Sócio Ostensivo"),
                               QStringLiteral("Z - Razão auxiliar das subcontas"),
                               QStringLiteral("Z – Livro inventário para construção civil")});
    eszLinha(g, lbEscrituracao, cbEscrituracao);
    lbDataIni = eszRotulo(p, "lbDataIni", QStringLiteral("Data inicial:"));
    edDataIni = eszData(p, "edDataIni");
    lbDataFim = eszRotulo(p, "lbDataFim", QStringLiteral("Data final:"));
    edDataFim = eszData(p, "edDataFim");
    edDataFim->setEditInicial(edDataIni);
    eszLinha(g, lbDataIni, edDataIni, lbDataFim, edDataFim);
    lbApuracao = eszRotulo(p, "lbApuracao", QStringLiteral("Apuração:"));
    // Positions 1 and 2 both count as quarterly in FormShow and cbApuracaoExit, which open the two
    // "annual only" boxes for them; position 0 closes those boxes.
    cbApuracao = eszCombo(p, "cbApuracao", {QStringLiteral("Anual"), QStringLiteral("Trimestral"),
                                            QStringLiteral("Trimestral/Anual")});
    eszLinha(g, lbApuracao, cbApuracao);
    lbDataPlano = eszRotulo(p, "lbDataPlano", QStringLiteral("Data do plano de contas:"));
    edDataPlano = eszData(p, "edDataPlano");
    eszLinha(g, lbDataPlano, edDataPlano);
    // The queries take the position plus one: Fiscal is sent as 1 and Societária as 2.
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral("Contabilização"),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")}, p);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    eszLinha(g, nullptr, rgContabilizacao);
    lbCODPFOR = eszRotulo(p, "lbCODPFOR", QStringLiteral("Plano de fórmulas DRE:"));
    pnCODPFOR = novoPainelNome(p, "pnCODPFOR");
    edCODPFOR = eszCodigo(p, "edCODPFOR", tcPlanoFormulaDRE, 6, pnCODPFOR);
    eszLinha(g, lbCODPFOR, edCODPFOR, pnCODPFOR);
    lbSituacao = eszRotulo(p, "lbSituacao", QStringLiteral("Situação especial:"));
    // Starting items only. edDataFimExit replaces them with the list valid for the year of the end
    // date and goes back to the first.
    cbSituacao = eszCombo(p, "cbSituacao", {QStringLiteral("Nenhuma"), QStringLiteral("Abertura"), QStringLiteral("Cisão"),
                                            QStringLiteral("Fusão"), QStringLiteral("Incorporação"),
                                            QStringLiteral("Encerramento")});
    eszLinha(g, lbSituacao, cbSituacao);
    lbIndicador = eszRotulo(p, "lbIndicador", QStringLiteral("Período:"));
    cbIndicador = eszCombo(p, "cbIndicador",
                           {QStringLiteral("Início no primeiro dia do ano"), QStringLiteral("Abertura"),
                            QStringLiteral("Resultante de cisão/fusão ou remanescente de cisão ou realizou Incorporação"),
                            QStringLiteral("Início da obrigatoriedade da entrega do ECD no curso do ano-calendário")});
    cbIndicador->setToolTip(QStringLiteral("Indicador de início de período"));
    eszLinha(g, lbIndicador, cbIndicador);
    lbFinalidadeEscrituracao = eszRotulo(p, "lbFinalidadeEscrituracao", QStringLiteral("Finalidade da escrituração:"));
    // Also replaced by a list that depends on the year. Position 0 is treated as the original
    // bookkeeping, and position 3, which exists only in a longer list than this one, is what opens
    // the NIRE field.
    cbFinalidadeEscrituracao = eszCombo(p, "cbFinalidadeEscrituracao",
                                        {QStringLiteral("Original"), QStringLiteral("Substituta")});
    eszLinha(g, lbFinalidadeEscrituracao, cbFinalidadeEscrituracao);
    lbHash = eszRotulo(p, "lbHash", QStringLiteral("Hash:"));
    edHash = eszTexto(p, "edHash", 40);
    edHash->setToolTip(QStringLiteral("Hash da escrituração substituída"));
    edHash->setMinimumWidth(300);
    // Stays closed for an original bookkeeping; cbFinalidadeEscrituracaoChange opens it for any
    // other purpose.
    edHash->setEnabled(false);
    lbNireSubst = eszRotulo(p, "lbNireSubst", QStringLiteral("NIRE:"));
    edNireSubst = eszTexto(p, "edNireSubst", 11);
    edNireSubst->setToolTip(QStringLiteral("NIRE da escrituração que esta sendo substituída"));
    edNireSubst->setEnabled(false);
    eszLinha(g, lbHash, edHash, lbNireSubst, edNireSubst);
    lbCodInst = eszRotulo(p, "lbCodInst", QStringLiteral("Instituição responsável:"));
    cbCodInst = eszCombo(p, "cbCodInst",
                         {QStringLiteral("00 Nenhuma Inscrição em Outras Entidades"),
                          QStringLiteral("01 Banco Central do Brasil"),
                          QStringLiteral("02 Superintendência de Seguros Privados (Susep)"),
                          QStringLiteral("03 Comissão de Valores Mobiliários (CVM)"),
                          QStringLiteral("04 Agência Nacional de Transportes Terrestres - ANTT"),
                          QStringLiteral("05 Tribunal Superior Eleitoral (TSE)"), QStringLiteral("Secretaria da Fazenda")});
    eszLinha(g, lbCodInst, cbCodInst);

    auto *caixas = new QGridLayout;
    int r = 0;
    // Lays the boxes out two per row, each with a spare column for its icon. The fourth box, with
    // r = 3, goes to row 3 / 2 = 1 and column (3 % 2) * 2 = 2, with its icon in column 3. The
    // member pointer comes in by reference because the box is created here.
    auto caixa = [&](QCheckBox *&ck, const char *nome, const QString &texto, QWidget *icone = nullptr) {
        ck = novaCaixa(p, nome, texto);
        caixas->addWidget(ck, r / 2, (r % 2) * 2);
        if (icone)
            caixas->addWidget(icone, r / 2, (r % 2) * 2 + 1);
        ++r;
    };
    caixa(ckExportaReferencial, "ckExportaReferencial", QStringLiteral("Exportar plano referencial:"));
    ckExportaReferencial->setChecked(true);
    caixa(ckExportaZeradas, "ckExportaZeradas", QStringLiteral("Exportar contas zeradas:"));
    caixa(ckExportarCC, "ckExportarCC", QStringLiteral("Exportar centro de custo:"));
    // Opened by edCODEMPAfterSearch when the chosen company has cost centres.
    ckExportarCC->setEnabled(false);
    iiECDDefinitiva = eszIcone(
        p, "iiECDDefinitiva",
        {QStringLiteral("Ao marcar essa opção, o sistema realizará o controle automático do número do livro, "),
         QStringLiteral("caso exista algum livro cadastrado (Cadastros > Controle de Livros), seguirá este "),
         QStringLiteral("sequencial, senão, iniciará o controle a partir do primeiro número informado. "),
         QStringLiteral("Este controle poderá ser consultado no menu “Consultas > Controle de Livros.")});
    caixa(ckECDDefinitiva, "ckECDDefinitiva", QStringLiteral("ECD definitiva:"), iiECDDefinitiva);
    caixa(ckCOSIF, "ckCOSIF", QStringLiteral("Exportar conforme o plano COSIF:"));
    caixa(ckNaoExpCtasZeradasI155, "ckNaoExpCtasZeradasI155", QStringLiteral("Não exportar contas zeradas no I155:"));
    iiExportaRegI075 = eszIcone(
        p, "iiExportaRegI075",
        {QStringLiteral("Ao marcar essa opção, o registro I075-Plano de Histórico não será exportado "),
         QStringLiteral("para o Sped ECD, e consequentemente não será exportado o código de histórico "),
         QStringLiteral("no campo 7 do registro I250, e no campo 8 do registro I250 será preenchido "),
         QStringLiteral("com o conjunto do histórico mais o complemento informado no lançamento contábil.")});
    caixa(ckExportaRegI075, "ckExportaRegI075", QStringLiteral("Não exportar o registro I075-Históricos"),
          iiExportaRegI075);
    caixa(ckEstruturaJ150L8, "ckEstruturaJ150L8", QStringLiteral("Estrutura J150 plano referencial:"));
    // Opened by the end-date rule or by regraJ150L8, both of which look at the year, the DRE plan
    // and, in the latter, the COSIF box.
    ckEstruturaJ150L8->setEnabled(false);
    // Columns 0 to 3 hold boxes and icons; the empty column 4 takes the spare width and keeps them
    // to the left.
    caixas->setColumnStretch(4, 1);
    g->addLayout(caixas, g->rowCount(), 0, 1, 2);
    montaPainelAberturaFim(g);
}

// Continues the grid begun by montaPainelAbertura. Rows are appended at the current row count, so
// the place of these fields depends on this being called after the boxes are in.
void TfrExportacaoSpedZorv::montaPainelAberturaFim(QGridLayout *g)
{
    QWidget *p = tsAbertura;
    lbNumeroLivroDiario = eszRotulo(p, "lbNumeroLivroDiario", QStringLiteral("Número livro diário:"));
    edNumeroLivroDiario = new TEdit_Numerico_Padrao_QZM(p);
    edNumeroLivroDiario->setObjectName(QStringLiteral("edNumeroLivroDiario"));
    edNumeroLivroDiario->SetDigitosInteiros(5);
    edNumeroLivroDiario->SetDigitosDecimais(0);
    // Zero stands for "no number given": DeveInformarNumLivro treats it like an empty field when
    // the ECD is definitive.
    edNumeroLivroDiario->setText(QStringLiteral("0"));
    edNumeroLivroDiario->setMaximumWidth(80);
    eszLinha(g, lbNumeroLivroDiario, edNumeroLivroDiario);
    lbDataConv = eszRotulo(p, "lbDataConv", QStringLiteral("Sociedade simples em empresária:"));
    edDataConv = eszData(p, "edDataConv");
    edDataConv->SetAceitaVazio(true);
    lbDataEncerramentoSoc = eszRotulo(p, "lbDataEncerramentoSoc", QStringLiteral("Encerramento do exercício social:"));
    edDataEncerramentoSoc = eszData(p, "edDataEncerramentoSoc");
    edDataEncerramentoSoc->SetAceitaVazio(true);
    eszLinha(g, lbDataConv, edDataConv, lbDataEncerramentoSoc, edDataEncerramentoSoc);
    lbNatLivro = eszRotulo(p, "lbNatLivro", QStringLiteral("Natureza do livro - Finalidade:"));
    edNatLivro = eszTexto(p, "edNatLivro", 90);
    edNatLivro->setText(C_NATUREZA_PADRAO);
    edNatLivro->setMinimumWidth(360);
    eszLinha(g, lbNatLivro, edNatLivro);
    lbEscrituracaoCentralizada =
        eszRotulo(p, "lbEscrituracaoCentralizada", QStringLiteral("Escrituração centralizada ou descentralizada:"));
    cbEscrituracaoCentralizada = eszCombo(p, "cbEscrituracaoCentralizada",
                                          {QStringLiteral("0 – Escrituração Centralizada"), kDescentralizada});
    // The centralisation and chart-change fields open only for an end date from 2019 on, and not
    // while a company default configuration is in force; edDataFimExit decides.
    lbEscrituracaoCentralizada->setEnabled(false);
    cbEscrituracaoCentralizada->setEnabled(false);
    eszLinha(g, lbEscrituracaoCentralizada, cbEscrituracaoCentralizada);
    lbMudancaPlanoContas =
        eszRotulo(p, "lbMudancaPlanoContas", QStringLiteral("Indicador de mudança de plano de contas:"));
    cbMudancaPlanoContas = eszCombo(p, "cbMudancaPlanoContas",
                                    {QStringLiteral("0 - Não houve mudança no plano de contas"),
                                     QStringLiteral("1 - Houve mudança no plano de contas")});
    lbMudancaPlanoContas->setEnabled(false);
    cbMudancaPlanoContas->setEnabled(false);
    eszLinha(g, lbMudancaPlanoContas, cbMudancaPlanoContas);
    ckEscrituracaoConsolidadora = novaCaixa(p, "ckEscrituracaoConsolidadora", QStringLiteral("Escrituração consolidadora:"));
    pnCODGRPECO = novoPainelNome(p, "pnCODGRPECO");
    edCODGRPECO = eszCodigo(p, "edCODGRPECO", tcNenhum, 9);
    // Follows the box beside it: ckEscrituracaoConsolidadoraClick opens the field when the box is
    // checked, and closes and empties it otherwise.
    edCODGRPECO->setEnabled(false);
    eszLinha(g, nullptr, ckEscrituracaoConsolidadora, edCODGRPECO, pnCODGRPECO);
    // Gives the spare height to an empty row below the last one, so the fields stay together at
    // the top.
    g->setRowStretch(g->rowCount(), 1);
    g->setColumnStretch(1, 1);
}

void TfrExportacaoSpedZorv::montaPainelAdicionais()
{
    tsAdicionais = new QWidget;
    tsAdicionais->setObjectName(QStringLiteral("tsAdicionais"));
    pgRegistros->addTab(tsAdicionais, QStringLiteral("Adicionais"));
    auto *g = new QGridLayout(tsAdicionais);
    QWidget *p = tsAdicionais;

    lbTipoECD = eszRotulo(p, "lbTipoECD", QStringLiteral("Indicador de tipo de ECD:"));
    // Position 2, the ECD of the SCP itself, is the only one that opens the SCP company and CNPJ
    // fields; regraTipoECD empties them for the other two.
    cbTipoECD = eszCombo(p, "cbTipoECD",
                         {QStringLiteral("0 - ECD de empresa não participante de SCP como sócio ostensivo"),
                          QStringLiteral("1 - ECD de empresa participante de SCP como sócio ostensivo"),
                          QStringLiteral("2 - ECD da SCP")});
    eszLinha(g, lbTipoECD, cbTipoECD);
    lbCodEmpSCP = eszRotulo(p, "lbCodEmpSCP", QStringLiteral("Empresa da SCP:"));
    pnCodEmpSCP = novoPainelNome(p, "pnCodEmpSCP");
    edCodEmpSCP = eszCodigo(p, "edCodEmpSCP", tcEmpresas, 6, pnCodEmpSCP);
    edCodEmpSCP->setEnabled(false);
    eszLinha(g, lbCodEmpSCP, edCodEmpSCP, pnCodEmpSCP);
    lbCNPJSCP = eszRotulo(p, "lbCNPJSCP", QStringLiteral("CNPJ da Sócia Ostensiva:"));
    edCNPJSCP = eszTexto(p, "edCNPJSCP", 18);
    edCNPJSCP->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    edCNPJSCP->setEnabled(false);
    eszLinha(g, lbCNPJSCP, edCNPJSCP);
    lbCTAESTOQUE = eszRotulo(p, "lbCTAESTOQUE", QStringLiteral("Conta estoque:"));
    pnCTAESTOQUE = novoPainelNome(p, "pnCTAESTOQUE");
    edCTAESTOQUE = eszCodigo(p, "edCTAESTOQUE", tcContasPlanoContasTitulo, 0, pnCTAESTOQUE);
    // Binds the account field to the company edit, since an account code has a meaning only inside
    // a company's chart of accounts.
    edCTAESTOQUE->SetEditMaster(edCODEMP);
    edCTAESTOQUE->SetMultiSelecao(true);
    spCTAESTOQUE = new QToolButton(p);
    spCTAESTOQUE->setObjectName(QStringLiteral("spCTAESTOQUE"));
    spCTAESTOQUE->setText(QStringLiteral("..."));
    edCTAESTOQUE->SetBotaoSearch(spCTAESTOQUE);
    eszLinha(g, lbCTAESTOQUE, edCTAESTOQUE, spCTAESTOQUE, pnCTAESTOQUE);
    lbPorte = eszRotulo(p, "lbPorte", QStringLiteral("Porte da empresa:"));
    cbPorte = eszCombo(p, "cbPorte", {QStringLiteral("0 - Empresa não é de grande porte"),
                                      QStringLiteral("1 - Empresa de grande porte")});
    eszLinha(g, lbPorte, cbPorte);
    lbNomeAuditor = eszRotulo(p, "lbNomeAuditor", QStringLiteral("Nome auditor independente:"));
    edNomeAuditor = eszTexto(p, "edNomeAuditor", 100);
    edNomeAuditor->setMinimumWidth(360);
    eszLinha(g, lbNomeAuditor, edNomeAuditor);
    lbInscAuditor = eszRotulo(p, "lbInscAuditor", QStringLiteral("Inscrição do auditor na CVM:"));
    edInscAuditor = eszTexto(p, "edInscAuditor", 100);
    eszLinha(g, lbInscAuditor, edInscAuditor);
    lbCNPJAuditor = eszRotulo(p, "lbCNPJAuditor", QStringLiteral("CNPJ do auditor:"));
    edCNPJAuditor = eszTexto(p, "edCNPJAuditor", 18);
    edCNPJAuditor->setToolTip(QStringLiteral("F5 alterna entre CNPJ, CPF e outros documentos"));
    // Starts as CNPJ. It writes both the mask of the edit and the text of the label, so both must
    // already exist.
    SetTipoDocAuditor(1);
    eszLinha(g, lbCNPJAuditor, edCNPJAuditor);
    lbContaAjusteECF = eszRotulo(p, "lbContaAjusteECF", QStringLiteral("Conta de ajuste Sped ECF (K155):"));
    pnContaAjusteECF = novoPainelNome(p, "pnContaAjusteECF");
    edContaAjusteECF = eszCodigo(p, "edContaAjusteECF", tcContasPlanoContasAnalitica, 0, pnContaAjusteECF);
    edContaAjusteECF->SetEditMaster(edCODEMP);
    edContaAjusteECF->setToolTip(QStringLiteral(
        "A conta somente serve para ajustar os totais de débitos e créditos em virtude de encerramentos distintos "
        "entre o Sped ECD e o Sped ECF"));
    imContaAjusteECF = eszIcone(
        p, "imContaAjusteECF",
        {QStringLiteral("A conta contábil selecionada será exportada no Sped ECD para os registros "),
         QStringLiteral("I050/I051(Plano de contas), deverá selecionar uma conta do patrimônio "),
         QStringLiteral("líquido e que não possua nenhum movimento no período.  Esta conta será "),
         QStringLiteral("utilizada para ajustar os saldos dos totais de débitos e créditos em virtude de "),
         QStringLiteral("encerramentos distintos entre o Sped ECD e o Sped ECF, e posteriormente "),
         QStringLiteral("deverá selecionar esta mesma conta contábil na exportação do Sped ECF no "),
         QStringLiteral("campo \"Conta de ajuste Sped ECF (K155)\".")});
    eszLinha(g, lbContaAjusteECF, edContaAjusteECF, imContaAjusteECF, pnContaAjusteECF);
    ckTrocaContadorJ005 = novaCaixa(p, "ckTrocaContadorJ005",
                                    QStringLiteral("Exportar as demonstrações contábeis no bloco J levando em "
                                                   "consideração o último encerramento efetuado"));
    ckTrocaContadorJ005->setToolTip(textoTrocaContador());
    ckTrocaContadorJ005->setEnabled(false);
    g->addWidget(ckTrocaContadorJ005, g->rowCount(), 0, 1, 2);
    g->setRowStretch(g->rowCount(), 1);
    g->setColumnStretch(1, 1);
    // Puts the stock-account fields in the state that matches the starting form, which leaves them
    // closed until the inventory form and a year from 2015 are chosen.
    regraEstoque();
}

// One text for two uses: the tooltip of the box and the notice shown when the user checks it.
QString TfrExportacaoSpedZorv::textoTrocaContador()
{
    return QStringLiteral(
        "Esta opção deve ser utilizada, quando houve a entrega de mais de um Sped ECD no ano, por exemplo, em "
        "virtude de troca de contador. As demonstrações contábeis do bloco J serão exportadas levando em "
        "consideração o último encerramento efetuado no período. Neste caso, o zeramento deve ser do período "
        "inteiro.");
}

void TfrExportacaoSpedZorv::montaPainelDemonstracoes()
{
    tsDemonstracoes = new QWidget;
    tsDemonstracoes->setObjectName(QStringLiteral("tsDemonstracoes"));
    pgRegistros->addTab(tsDemonstracoes, QStringLiteral("Demonstrações contábeis"));
    auto *v = new QHBoxLayout(tsDemonstracoes);
    QWidget *p = tsDemonstracoes;

    gbJ800 = new QGroupBox(QStringLiteral(" J800 "), p);
    gbJ800->setObjectName(QStringLiteral("gbJ800"));
    auto *g = new QGridLayout(gbJ800);
    lbPlanoFormula = eszRotulo(gbJ800, "lbPlanoFormula", QStringLiteral("Plano de fórmulas:"));
    clbPlanoFormula = eszLista(gbJ800, "clbPlanoFormula");
    g->addWidget(lbPlanoFormula, 0, 0, 1, 2);
    g->addWidget(clbPlanoFormula, 1, 0, 1, 2);
    ckExportarAnualDemonstrativo = novaCaixa(gbJ800, "ckExportarAnualDemonstrativo", QStringLiteral("Exportar anual:"));
    ckExportarAnualDemonstrativo->setEnabled(false);
    iiExportarAnualDemonstrativo = eszIcone(gbJ800, "iiExportarAnualDemonstrativo",
                                            {QStringLiteral("Com essa opção marcada será exportado somente os "
                                                            "demonstrativos de forma anual para o registro J800.")});
    ckSaldoAnteriorAnualDFC = novaCaixa(gbJ800, "ckSaldoAnteriorAnualDFC", QStringLiteral("Saldo anterior anual"));
    ckSaldoAnteriorAnualDFC->setEnabled(false);
    eszLinha(g, nullptr, ckExportarAnualDemonstrativo, iiExportarAnualDemonstrativo, ckSaldoAnteriorAnualDFC);
    lbTipoDocumento = eszRotulo(gbJ800, "lbTipoDocumento", QStringLiteral("Tipo de documento:"));
    cbTipoDocumento = eszCombo(gbJ800, "cbTipoDocumento",
                               {QStringLiteral("001 - Demonstração do Resultado Abrangente do Período"),
                                QStringLiteral("002 - Demonstração dos Fluxos de Caixa"),
                                QStringLiteral("003 - Demonstração do Valor Adicionado"),
                                QStringLiteral("010 - Notas Explicativas"), QStringLiteral("011 - Relatório da Administração"),
                                QStringLiteral("012 - Parecer dos Auditores"), QStringLiteral("099 - Outros")});
    eszLinha(g, lbTipoDocumento, cbTipoDocumento);
    lbDocumento = eszRotulo(gbJ800, "lbDocumento", QStringLiteral("Arquivo:"));
    edDocumento = new TEdit_Diretorio_Padrao_QZM(gbJ800);
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    edDocumento->SetTipo(todAbrirArquivo);
    edDocumento->SetFiltro(QStringLiteral("Arquivos rtf (*.rtf)"));
    // The field's content is checked by validaArquivoAnexo, which is called on leaving the field
    // and after the browse action.
    edDocumento->setValidar(false);
    g->addWidget(lbDocumento, g->rowCount(), 0);
    // Adding the label has just made the grid one row longer, so minus one gives the label's own
    // row. Here the label goes to row 4, the count becomes 5, and the edit is placed in 5 - 1 = 4.
    g->addWidget(edDocumento, g->rowCount() - 1, 1);
    clbListaArquivos = eszLista(gbJ800, "clbListaArquivos");
    clbListaArquivos->setToolTip(QStringLiteral("Para deletar tecle \"delete\" na lista de arquivos"));
    // Several attachments can be selected and removed with one press of Delete.
    clbListaArquivos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list does not delete items by itself; the key is caught in this form's eventFilter.
    clbListaArquivos->installEventFilter(this);
    g->addWidget(clbListaArquivos, g->rowCount(), 0, 1, 2);
    lbNotaExplicativa = eszRotulo(gbJ800, "lbNotaExplicativa", QStringLiteral("Notas explicativas:"));
    cbNotaExplicativa = new TComboBox_Loockup_Padrao_QZM(gbJ800);
    cbNotaExplicativa->setObjectName(QStringLiteral("cbNotaExplicativa"));
    ckExportarAnual = novaCaixa(gbJ800, "ckExportarAnual", QStringLiteral("Exportar anual:"));
    ckExportarAnual->setEnabled(false);
    iiExportarAnual = eszIcone(gbJ800, "iiExportarAnual",
                               {QStringLiteral("Com essa opção marcada será exportado somente a nota explicativa de "
                                               "forma anual para o registro J800.")});
    eszLinha(g, lbNotaExplicativa, cbNotaExplicativa, ckExportarAnual, iiExportarAnual);
    v->addWidget(gbJ800, 3);

    auto *direita = new QVBoxLayout;
    montaGrupoJ210(p, direita);
    montaGrupoJ100(p, direita);
    v->addLayout(direita, 2);
}

void TfrExportacaoSpedZorv::montaGrupoJ210(QWidget *p, QVBoxLayout *v)
{
    gbJ210 = new QGroupBox(QStringLiteral(" J210 "), p);
    gbJ210->setObjectName(QStringLiteral("gbJ210"));
    auto *g = new QGridLayout(gbJ210);
    lbTipoDemons = eszRotulo(gbJ210, "lbTipoDemons", QStringLiteral("Tipo de demonstração:"));
    // The position drives cbTipoDemonsChange: 1 (DLPA) allows a formula plan or an account, 2
    // (DMPL) only a plan, and 0 neither.
    cbTipoDemons = eszCombo(gbJ210, "cbTipoDemons",
                            {QStringLiteral("Nenhum"), QStringLiteral("DLPA - Demonstração de Lucro ou Prejuízos Acumulados"),
                             QStringLiteral("DMPL - Demonstração de Mutações do Patrimônio Líquido")});
    eszLinha(g, lbTipoDemons, cbTipoDemons);
    lbPlanoJ210 = eszRotulo(gbJ210, "lbPlanoJ210", QStringLiteral("Plano de fórmulas:"));
    pnPlanoJ210 = novoPainelNome(gbJ210, "pnPlanoJ210");
    edPlanoJ210 = eszCodigo(gbJ210, "edPlanoJ210", tcPlanoFormulaDLPA, 6, pnPlanoJ210);
    eszLinha(g, lbPlanoJ210, edPlanoJ210, pnPlanoJ210);
    lbCtaDLPA = eszRotulo(gbJ210, "lbCtaDLPA", QStringLiteral("Conta para DLPA:"));
    pnCtaDLPA = novoPainelNome(gbJ210, "pnCtaDLPA");
    edCtaDLPA = eszCodigo(gbJ210, "edCtaDLPA", tcContasPlanoContasAnalitica, 0, pnCtaDLPA);
    edCtaDLPA->SetEditMaster(edCODEMP);
    eszLinha(g, lbCtaDLPA, edCtaDLPA, pnCtaDLPA);
    // The casts give the braced list a single element type; labels and edits are different classes
    // and it would not compile otherwise.
    for (QWidget *w : {static_cast<QWidget *>(lbPlanoJ210), static_cast<QWidget *>(edPlanoJ210),
                       static_cast<QWidget *>(lbCtaDLPA), static_cast<QWidget *>(edCtaDLPA)})
        w->setEnabled(false);
    g->setColumnStretch(1, 1);
    v->addWidget(gbJ210);
}

void TfrExportacaoSpedZorv::montaGrupoJ100(QWidget *p, QVBoxLayout *v)
{
    gbJ100 = new QGroupBox(QStringLiteral("J100 Balanço patrimonial"), p);
    gbJ100->setObjectName(QStringLiteral("gbJ100"));
    auto *g = new QGridLayout(gbJ100);
    lbPlanoJ100 = eszRotulo(gbJ100, "lbPlanoJ100", QStringLiteral("Plano de fórmulas:"));
    pnPlanoJ100 = novoPainelNome(gbJ100, "pnPlanoJ100");
    edPlanoJ100 = eszCodigo(gbJ100, "edPlanoJ100", tcPlanoFormulaBalancoPatrimonial, 6, pnPlanoJ100);
    eszLinha(g, lbPlanoJ100, edPlanoJ100, pnPlanoJ100);
    lbNivelConta = eszRotulo(gbJ100, "lbNivelConta", QStringLiteral("Filtrar níveis de contas:"));
    clNivelConta = eszLista(gbJ100, "clNivelConta");
    clNivelConta->setFlow(QListView::TopToBottom);
    // Items run down and then wrap into a new column. With cells 20 pixels high and a height limit
    // of 90, at most four levels stand in one column.
    clNivelConta->setWrapping(true);
    clNivelConta->setResizeMode(QListView::Adjust);
    clNivelConta->setGridSize(QSize(100, 20));
    clNivelConta->setMaximumHeight(90);
    g->addWidget(lbNivelConta, g->rowCount(), 0, 1, 2);
    g->addWidget(clNivelConta, g->rowCount(), 0, 1, 2);
    ckAgruparPorCNPJ = novaCaixa(gbJ100, "ckAgruparPorCNPJ", QStringLiteral("Agrupar participante por CNPJ/CPF:"));
    ckAgruparApenasCpf = novaCaixa(gbJ100, "ckAgruparApenasCpf", QStringLiteral("Agrupar participante apenas por CPF:"));
    ckAgruparApenasCnpj =
        novaCaixa(gbJ100, "ckAgruparApenasCnpj", QStringLiteral("Agrupar participante apenas por CNPJ:"));
    ckExportarNE = novaCaixa(gbJ100, "ckExportarNE", QStringLiteral("Exportar nota explicativa por conta:"));
    // The three grouping boxes exclude one another and stay closed until controlaAgrupaJ100 has
    // looked at the formula plan. The explanatory-note box is independent of them and starts open.
    for (QCheckBox *ck : {ckAgruparPorCNPJ, ckAgruparApenasCpf, ckAgruparApenasCnpj, ckExportarNE}) {
        if (ck != ckExportarNE)
            ck->setEnabled(false);
        g->addWidget(ck, g->rowCount(), 0, 1, 2);
    }
    g->setColumnStretch(1, 1);
    v->addWidget(gbJ100);
    v->addStretch(1);
}

void TfrExportacaoSpedZorv::montaPainelAssinatura()
{
    tsAssinatura = new QWidget;
    tsAssinatura->setObjectName(QStringLiteral("tsAssinatura"));
    pgRegistros->addTab(tsAssinatura, QStringLiteral("Assinatura"));
    auto *v = new QVBoxLayout(tsAssinatura);
    QWidget *p = tsAssinatura;

    gbJ801 = new QGroupBox(QStringLiteral("J801"), p);
    gbJ801->setObjectName(QStringLiteral("gbJ801"));
    auto *g = new QGridLayout(gbJ801);
    lbJ801 = eszRotulo(gbJ801, "lbJ801", QStringLiteral("Arquivo:"));
    edJ801 = new TEdit_Diretorio_Padrao_QZM(gbJ801);
    edJ801->setObjectName(QStringLiteral("edJ801"));
    edJ801->SetTipo(todAbrirArquivo);
    edJ801->SetFiltro(QStringLiteral("Arquivos rtf (*.rtf)"));
    edJ801->setValidar(false);
    g->addWidget(lbJ801, 0, 0);
    g->addWidget(edJ801, 0, 1);
    ckPossuiAlteracaoLancamentos = novaCaixa(gbJ801, "ckPossuiAlteracaoLancamentos",
                                             QStringLiteral("Possui alteração de lançamentos contábeis"));
    g->addWidget(ckPossuiAlteracaoLancamentos, 1, 1);
    lbContadores = eszRotulo(gbJ801, "lbContadores", QStringLiteral("Contadores:"));
    clbContadores = eszLista(gbJ801, "clbContadores");
    clbContadores->setMaximumHeight(110);
    g->addWidget(lbContadores, 2, 0, Qt::AlignTop);
    g->addWidget(clbContadores, 2, 1);
    lbCodMotSubstituicao = eszRotulo(gbJ801, "lbCodMotSubstituicao", QStringLiteral("Motivo da substituição:"));
    // The motive can be chosen only when the start year is 2018 or later and the bookkeeping is a
    // substitution; see SetEnableJ801.
    cbCodMotSubstituicao = eszCombo(
        gbJ801, "cbCodMotSubstituicao",
        {QStringLiteral("001 Mudanças de saldos das contas que não podem ser realizadas por meio de lançamentos "
                        "extemporâneos"),
         QStringLiteral("002 Alteração de assinatura "), QStringLiteral("003 Alteração de demonstrações contábeis"),
         QStringLiteral("004 Alteração da forma de escrituração contábil"),
         QStringLiteral("005 Alteração do número do livro"), QStringLiteral("099 Outros")});
    g->addWidget(lbCodMotSubstituicao, 3, 0);
    g->addWidget(cbCodMotSubstituicao, 3, 1);
    g->setColumnStretch(1, 1);
    v->addWidget(gbJ801);

    gbJ930 = new QGroupBox(QStringLiteral("J930"), p);
    gbJ930->setObjectName(QStringLiteral("gbJ930"));
    auto *h = new QHBoxLayout(gbJ930);
    // Position 2, the electronic proxy, is the one that opens the group on the right.
    rgResponsavel = new TRadioGroup_Padrao_QZM(QStringLiteral("Responsável"),
                                               {QStringLiteral("Empresa declarante"),
                                                QStringLiteral("Sócio responsável pela empresa declarante"),
                                                QStringLiteral("Procurador eletrônico do declarante perante a RFB")},
                                               gbJ930);
    rgResponsavel->setObjectName(QStringLiteral("rgResponsavel"));
    rgResponsavel->SetItemIndex(0);
    h->addWidget(rgResponsavel);
    gbProcuradorEletronico = new QGroupBox(QStringLiteral("Procurador eletrônico"), gbJ930);
    gbProcuradorEletronico->setObjectName(QStringLiteral("gbProcuradorEletronico"));
    auto *gp = new QGridLayout(gbProcuradorEletronico);
    rgTipoProcurador = new TRadioGroup_Padrao_QZM(QStringLiteral("Tipo do procurador"),
                                                  {QStringLiteral("Contador"), QStringLiteral("Escritório contábil")},
                                                  gbProcuradorEletronico);
    rgTipoProcurador->setObjectName(QStringLiteral("rgTipoProcurador"));
    rgTipoProcurador->SetColumns(2);
    rgTipoProcurador->SetItemIndex(0);
    gp->addWidget(rgTipoProcurador, 0, 0, 1, 2);
    lbProcurador = eszRotulo(gbProcuradorEletronico, "lbProcurador", QStringLiteral("Procurador:"));
    pnProcurador = novoPainelNome(gbProcuradorEletronico, "pnProcurador");
    // Starts as a search for accountants, which matches the first item of the proxy type;
    // rgTipoProcuradorClick switches it to accounting offices.
    edProcurador = eszCodigo(gbProcuradorEletronico, "edProcurador", tcContador, 0, pnProcurador);
    gp->addWidget(lbProcurador, 1, 0);
    auto *hp = new QHBoxLayout;
    hp->addWidget(edProcurador);
    hp->addWidget(pnProcurador, 1);
    gp->addLayout(hp, 1, 1);
    gbProcuradorEletronico->setEnabled(false);
    h->addWidget(gbProcuradorEletronico, 1);
    v->addWidget(gbJ930);
    v->addStretch(1);
    // Must come after every child of the J801 group has been created, because it disables the
    // children it finds at that moment.
    SetEnableJ801(false);
}

void TfrExportacaoSpedZorv::montaBarra()
{
    spConfigPadraoRel->setVisible(true);
    spConfigPadraoRel->setCheckable(true);
    // The F6 named in the hint is handled by FormKeyDown, which clicks this button.
    spPlanoSped = tlbProcesso->AddButton(QStringLiteral("spPlanoSped"), QStringLiteral("Preparar"),
                                         QStringLiteral("Preparar contas para exportação (F6)"),
                                         QStyle::SP_FileDialogDetailedView);
    spSelecionaCC = tlbProcesso->AddButton(QStringLiteral("spSelecionaCC"), QStringLiteral("Centros"),
                                           QStringLiteral("Selecionar centros de custo"),
                                           QStyle::SP_FileDialogListView);
    spSelecionaCC->setVisible(false);
    spI155 = tlbProcesso->AddButton(QStringLiteral("spI155"), QStringLiteral("I155"),
                                    QStringLiteral("Comparativo de saldos I155"), QStyle::SP_FileDialogContentsView,
                                    QKeySequence(), true);
    spI157 = tlbProcesso->AddButton(QStringLiteral("spI157"), QStringLiteral("I157"),
                                    QStringLiteral("Importa saldos para o registro I157"), QStyle::SP_ArrowDown);
    // Needs a company. It is opened on leaving the company field, closed on entering the initial
    // date and opened again on leaving the final date.
    spI157->setEnabled(false);
    spSpedAutomatico = tlbProcesso->AddButton(QStringLiteral("spSpedAutomatico"), QStringLiteral("Automáticos"),
                                              QStringLiteral("Speds automáticos"), QStyle::SP_BrowserReload);
    spSpedAutomatico->setEnabled(false);
    // Each button is put directly before the same separator, so the order of this list is the
    // order on the toolbar.
    for (QToolButton *b : {spPlanoSped, spSelecionaCC, spI155, spI157, spSpedAutomatico})
        tlbProcesso->MoveBefore(b, SeparadorCancelar());
    spConsulta->setVisible(true);
    spConsulta->setToolTip(QStringLiteral("Consulta de exportações realizadas"));
    spConsulta->setEnabled(false);
    auto *menu = new QMenu(spConfigPadraoRel);
    mmSalvarConfig = menu->addAction(QStringLiteral("Salvar configuração"));
    mmSalvarConfig->setObjectName(QStringLiteral("mmSalvarConfig"));
    spConfigPadraoRel->setMenu(menu);
    // With this mode a click on the button itself still runs its own action, and only the arrow
    // beside it opens the menu.
    spConfigPadraoRel->setPopupMode(QToolButton::MenuButtonPopup);
}

void TfrExportacaoSpedZorv::conecta()
{
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind k) { edCODEMPExit(k); });
    // The company's data is loaded on a successful validation with a code above zero. The exit
    // handler connected above does a smaller job: it opens buttons and applies the default
    // configuration.
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::validated, this, [this](bool ok) {
        if (ok && edCODEMP->ValorInteger() > 0)
            edCODEMPAfterSearch();
    });
    connect(edDataIni, &TEdit_Date_Padrao_QZM::OnEnter, this, [this](TExitKind) { edDataIniEnter(); });
    connect(edDataIni, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) { edDataIniExit(k); });
    connect(edDataFim, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) { edDataFimExit(k, true); });
    // currentIndexChanged also fires when code changes the index or the items. That is why the
    // methods that refill these combos hold a QSignalBlocker.
    connect(cbEscrituracao, &QComboBox::currentIndexChanged, this, [this] { cbEscrituracaoChange(); });
    connect(cbFinalidadeEscrituracao, &QComboBox::currentIndexChanged, this, [this] { cbFinalidadeEscrituracaoChange(); });
    connect(cbFinalidadeEscrituracao, &TComboBox_Padrao_QZM::OnExit, this, [this](TExitKind) { cbFinalidadeEscrituracaoChange(); });
    connect(cbTipoECD, &QComboBox::currentIndexChanged, this, [this] { cbTipoECDChange(); });
    connect(cbEscrituracaoCentralizada, &QComboBox::currentIndexChanged, this, [this] { cbTipoECDChange(); });
    connect(cbMudancaPlanoContas, &QComboBox::currentIndexChanged, this, [this] { cbTipoECDChange(); });
    connect(edCodEmpSCP, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edCodEmpSCPChange(); });
    // Checked only when the user moves forward, so one can still go back to earlier fields with a
    // wrong CNPJ in this one.
    connect(edCNPJSCP, &TEdit_String_Padrao::OnExit, this, [this](TExitKind k) {
        if (isForwardExit(k))
            edCNPJSCPValidar();
    });
    connect(cbPorte, &QComboBox::currentIndexChanged, this, [this] { cbPorteChange(); });
    connect(edInscAuditor, &TEdit_String_Padrao::OnExit, this, [this](TExitKind k) { edInscAuditorExit(k); });
    connect(cbApuracao, &TComboBox_Padrao_QZM::OnExit, this, [this](TExitKind) { cbApuracaoExit(); });
    connect(cbApuracao, &QComboBox::currentIndexChanged, this, [this] { cbApuracaoExit(); });
    connect(cbTipoDemons, &QComboBox::currentIndexChanged, this, [this] { cbTipoDemonsChange(); });
    connect(edCODPFOR, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODPFORExit(); });
    // clicked comes only from the user. Boxes set by code or by a loaded configuration do not run
    // these handlers, so whoever sets them must call the matching rule where it is needed.
    connect(ckCOSIF, &QCheckBox::clicked, this, [this] { ckCOSIFClick(); });
    connect(ckEstruturaJ150L8, &QCheckBox::clicked, this, [this] { ckEstruturaJ150L8Click(); });
    connect(ckNaoExpCtasZeradasI155, &QCheckBox::clicked, this, [this] { ckNaoExpCtasZeradasI155Click(); });
    connect(ckTrocaContadorJ005, &QCheckBox::clicked, this, [this] { ckTrocaContadorJ005Click(); });
    // Uses toggled, unlike the other boxes, so the economic-group field also follows when a
    // configuration or edDataFimExit changes the box.
    connect(ckEscrituracaoConsolidadora, &QCheckBox::toggled, this, [this] { ckEscrituracaoConsolidadoraClick(); });
    connect(ckECDDefinitiva, &QCheckBox::clicked, this, [this] { ckECDDefinitivaClick(); });
    // The state of the adjustment account depends on a query over the period, so it is refreshed
    // each time this tab is turned to rather than on every date change.
    connect(pgRegistros, &QTabWidget::currentChanged, this, [this](int i) {
        if (pgRegistros->widget(i) == tsAdicionais)
            tsAdicionaisShow();
    });
    connect(edPlanoJ100, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { controlaAgrupaJ100(); });
    for (QCheckBox *ck : {ckAgruparPorCNPJ, ckAgruparApenasCpf, ckAgruparApenasCnpj})
        connect(ck, &QCheckBox::clicked, this, [this] { controlaAgrupaJ100(); });
    // textEdited fires for typing but not for clear() or setText(). When one field empties the
    // other, the other's handler is therefore not called back.
    connect(edCtaDLPA, &QLineEdit::textEdited, this, [this] { umaDasDuasJ210(edCtaDLPA, edPlanoJ210); });
    connect(edPlanoJ210, &QLineEdit::textEdited, this, [this] { umaDasDuasJ210(edPlanoJ210, edCtaDLPA); });
    connect(clbPlanoFormula, &QListWidget::itemChanged, this, [this] { clbPlanoFormulaClickCheck(); });
    connect(edDocumento, &TEdit_Diretorio_Padrao_QZM::OnExit, this, [this](TExitKind) { edDocumentoChange(); });
    connect(edDocumento->Botao(), &QAction::triggered, this, [this] { edDocumentoChange(); });
    connect(edJ801, &TEdit_Diretorio_Padrao_QZM::OnExit, this, [this](TExitKind) { edJ801Change(); });
    connect(edJ801->Botao(), &QAction::triggered, this, [this] { edJ801Change(); });
    connect(rgResponsavel, &TRadioGroup_Padrao_QZM::OnClick, this, [this] { rgResponsavelClick(); });
    connect(rgTipoProcurador, &TRadioGroup_Padrao_QZM::OnClick, this, [this] { rgTipoProcuradorClick(); });
    connect(edArquivo, &TEdit_Diretorio_Padrao_QZM::OnExit, this, [this](TExitKind k) { edArquivoExit(k); });
    connect(edNumeroLivroDiario, &TEdit_Numerico_Padrao_QZM::OnEnter, this, [this](TExitKind) { edNumeroLivroDiarioEnter(); });
    connect(edNumeroLivroDiario, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this](TExitKind k) { edNumeroLivroDiarioExit(k); });
    connect(spPlanoSped, &QToolButton::clicked, this, [this] { spPlanoSpedClick(); });
    connect(spI157, &QToolButton::clicked, this, [this] { spI157Click(); });
    connect(spSelecionaCC, &QToolButton::clicked, this, [this] { spSelecionaCCClick(); });
    connect(spSpedAutomatico, &QToolButton::clicked, this, [this] { spSpedAutomaticoClick(); });
    connect(spConsulta, &QToolButton::clicked, this, [this] { spConsultaClick(); });
    connect(mmSalvarConfig, &QAction::triggered, this, [this] { mmSalvarConfigClick(); });
    // The signal carries only a position, which is checked against the count before the text of
    // the finding is fetched.
    connect(inInconsistencias_QZM, &TInconsistencias_QZM::ExecuteItem, this, [this](int i) {
        if (i >= 0 && i < inInconsistencias_QZM->Count())
            inInconsistencias_QZMExecuteItem(inInconsistencias_QZM->Item(i).texto);
    });
}


// ---------------------------------------------------------------------------------------------------
// Creation, show, close
// ---------------------------------------------------------------------------------------------------

TTipoFormulaPlano TfrExportacaoSpedZorv::TipoFormulaItem(const QListWidgetItem *item)
{
    // Reads back what SetPreencheListas stored in the item's data roles. A null item returns the
    // structure as it is default-constructed.
    TTipoFormulaPlano t;
    if (item) {
        t.TipoFor = item->data(kRoleTipoFormula).toInt();
        t.CPC26 = item->data(kRoleCPC26).toBool();
    }
    return t;
}

// Returns 0 when the date is empty or invalid. Comparisons of the kind "from 2015 on" are then
// false, while "before 2018" is true; callers for which that matters test for a year above 0
// first.
int TfrExportacaoSpedZorv::anoIni() const
{
    const QDate d = edDataIni->GetData();
    return d.isValid() ? d.year() : 0;
}

int TfrExportacaoSpedZorv::anoFim() const
{
    const QDate d = edDataFim->GetData();
    return d.isValid() ? d.year() : 0;
}

int TfrExportacaoSpedZorv::planoContas() { return edCODEMP->GetCodigoPlanoContas(); }

void TfrExportacaoSpedZorv::FormCreate()
{
    TfrIntegracao_Empresa_Padrao_QZM::FormCreate();
    EstaNaAuditoria = false;
    FFirstShow = true;
    pgRegistros->setCurrentWidget(tsAbertura);
    ckExportarCC->setEnabled(false);
    ckExportarCC->setChecked(false);
    // Remembers the chart of accounts whose lists are loaded. Zero matches no loaded chart, so the
    // first company fills the lists.
    FCodPlaPadraoAnt = 0;
    lbCidadeEmpresa->clear();
    // -1 means the account levels have not been read yet.
    FCacheNivelContas = -1;
    FTabGeradoNaGambe = false;
    IsClosingAuditoria = false;
    spI157->setEnabled(false);
    ckCOSIF->setEnabled(true);
    if (FPLANOS_TPLA_SPED)
        FPLANOS_TPLA_SPED->SetSearch(QStringLiteral("TfrConsultaExportacaoECD"));
    // These two are objects rather than plain values because the I157 form receives them by
    // reference, and AfterLoadDadosAdicionais can refill the same instances when a saved export is
    // reopened.
    FPlanoI157 = new TInteger_Padrao_QZM(0, this);
    FArquivo157 = new TString_QZM(QString(), this);

    // The options kept per user, per export and as the company's default.
    ScreenUserConfig->SetTela(kTelaConfig);
    // Only these controls take part in saving and loading. The company, the period, the diary-book
    // number, the attachments and the checked lists are not registered, so a saved configuration
    // does not bring them back. A new option that should be remembered has to be added here.
    const QList<QObject *> opcoes{
        cbEscrituracao, cbApuracao, edDataPlano, rgContabilizacao, edCODPFOR, cbSituacao, cbIndicador,
        cbFinalidadeEscrituracao, edHash, edNireSubst, cbCodInst, ckExportaReferencial, ckExportaZeradas, ckExportarCC,
        ckECDDefinitiva, edDataConv, edDataEncerramentoSoc, edNatLivro, cbEscrituracaoCentralizada,
        cbMudancaPlanoContas, ckEstruturaJ150L8, ckEscrituracaoConsolidadora, edCODGRPECO, ckExportaRegI075,
        ckNaoExpCtasZeradasI155, ckCOSIF, cbTipoECD, edCodEmpSCP, edCNPJSCP, edCTAESTOQUE, cbPorte, edNomeAuditor,
        edInscAuditor, edCNPJAuditor, edContaAjusteECF, ckTrocaContadorJ005, ckExportarAnualDemonstrativo,
        ckSaldoAnteriorAnualDFC, cbTipoDocumento, ckExportarAnual, cbTipoDemons, edPlanoJ210, edCtaDLPA, edPlanoJ100,
        ckAgruparPorCNPJ, ckAgruparApenasCpf, ckAgruparApenasCnpj, ckExportarNE, ckPossuiAlteracaoLancamentos,
        cbCodMotSubstituicao, rgResponsavel, rgTipoProcurador, edProcurador};
    ScreenUserConfig->AddComponents(opcoes);
    // Once the saved values are in place, notices may appear again: the flag is dropped as soon as
    // the configuration object reports that it has finished.
    ScreenUserConfig->OnAfterAllConfigScreen = [this](TScreenUserConfig &) { FCarregandoValores = false; };
    // Lets eventFilter catch F5, which changes the type of document.
    edCNPJAuditor->installEventFilter(this);
}

// The setup runs on the first show only; later shows just close the configuration button until a
// company is entered.
void TfrExportacaoSpedZorv::FormShow()
{
    if (FFirstShow) {
        FFirstShow = false;
        {
            // The rollback restores the old value at the end of the block, so notices are held
            // back only while the base form shows itself and may load saved options.
            QScopedValueRollback<bool> carregando(FCarregandoValores, true);
            TfrIntegracao_Empresa_Padrao_QZM::FormShow();
        }
        carregaNotasExplicativas();
        // The enabled state is recomputed from the combo because the values may have been set
        // without passing through cbApuracaoExit.
        const bool trimestral = cbApuracao->currentIndex() == 1 || cbApuracao->currentIndex() == 2;
        ckExportarAnual->setEnabled(trimestral);
        ckExportarAnualDemonstrativo->setEnabled(trimestral);
        // The false says the user did not leave the field: all rules for the period are applied,
        // but the notice about an incomplete year is not shown while the form opens.
        edDataFimExit(TExitKind::None, false);
        cbFinalidadeEscrituracaoChange();
        // These three are reset after the base has shown the form, so a value remembered from an
        // earlier session does not remain in them.
        edCNPJAuditor->clear();
        edCODGRPECO->clear();
        ckTrocaContadorJ005->setChecked(false);
    }
    spConfigPadraoRel->setEnabled(false);
}

void TfrExportacaoSpedZorv::FormCloseQuery(bool &canClose) { TfrIntegracao_Empresa_Padrao_QZM::FormCloseQuery(canClose); }

// Inside the audit the configuration is not switched to the user's own kind on closing. The switch
// comes before the base's FormClose so that it is in effect while the base closes.
void TfrExportacaoSpedZorv::FormClose()
{
    if (!EstaNaAuditoria)
        ScreenUserConfig->setScreenConfig(tscUser);
    TfrIntegracao_Empresa_Padrao_QZM::FormClose();
}

void TfrExportacaoSpedZorv::AfterAddButtons() { TfrIntegracao_Empresa_Padrao_QZM::AfterAddButtons(); }

// Keeps the size the form has at the moment it is shown. showEvent calls it after the base has
// handled the event; hiding leaves the stored size as it was.
void TfrExportacaoSpedZorv::VisibleChanging(bool visivel)
{
    if (visivel) {
        OriginalWidth = width();
        OriginalHeight = height();
    }
}

void TfrExportacaoSpedZorv::showEvent(QShowEvent *event)
{
    TfrIntegracao_Empresa_Padrao_QZM::showEvent(event);
    VisibleChanging(true);
}

void TfrExportacaoSpedZorv::hideEvent(QHideEvent *event)
{
    VisibleChanging(false);
    TfrIntegracao_Empresa_Padrao_QZM::hideEvent(event);
}

void TfrExportacaoSpedZorv::ExecuteFimProcesso()
{
    // The run's period is the export's: the base's end of process reads it
    // from the end date.
    TfrIntegracao_Empresa_Padrao_QZM::ExecuteFimProcesso();
}

// ---------------------------------------------------------------------------------------------------
// The company
// ---------------------------------------------------------------------------------------------------

void TfrExportacaoSpedZorv::edCODEMPExit(TExitKind kind)
{
    // Leaving the field in either direction has the same effect. Without a company the method ends
    // before any button is opened.
    Q_UNUSED(kind);
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0)
        return;
    spConsulta->setEnabled(true);
    spConfigPadraoRel->setEnabled(true);
    spI157->setEnabled(true);
    if (TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(ConexaoDoDono(this), empresa, kTelaConfig)) {
        // Options that show a notice when checked stay silent while the configuration is written
        // into them.
        QScopedValueRollback<bool> carregando(FCarregandoValores, true);
        // loadComponentsValue takes no arguments, so the kind of configuration, the default flag
        // and the company must be set before it is called.
        ScreenUserConfig->setScreenConfig(tscConfigPadrao);
        ScreenUserConfig->setConfigPadraoExportacao(true);
        ScreenUserConfig->setEmpresa(empresa);
        ScreenUserConfig->loadComponentsValue();
    }
}

// Brings the whole form to a newly chosen company. Lists, branches, levels and enabled states come
// first and the saved options last, because the steps in between reset boxes that a saved
// configuration may need to set again.
void TfrExportacaoSpedZorv::edCODEMPAfterSearch()
{
    Connection &c = ConexaoDoDono(this);
    const int empresa = edCODEMP->ValorInteger();
    SetPreencheListas();
    SelecionaFiliais->getLista(false);
    getNiveisContas();
    // getPossuiCC answers for the company in edCODEMP, to which the selector was tied in the
    // constructor. The box is then unchecked so that the previous company's choice does not carry
    // over.
    ckExportarCC->setEnabled(SelecionaCentroCustos->getPossuiCC());
    ckExportarCC->setChecked(false);
    lbCidadeEmpresa->setText(ecdtela::InformacaoEmpresa(c, empresa));
    atualizaEncerramentoAnual();
    controlaAgrupaJ100();

    // Embedded in the audit, a company default is not treated as binding, so the fields it would
    // lock stay open.
    if (eszNaAuditoria(this)) {
        FConfigPadrao = false;
    } else {
        FConfigPadrao = TEXPORTACAO_ITEMSTELA_CONFIGMGR::TemConfiguracaoPadrao(c, empresa, kTelaConfig);
    }
    spConfigPadraoRel->setDown(FConfigPadrao);
    if (FConfigPadrao)
        ScreenUserConfig->setCanControlConfig(true);
    else
        ScreenUserConfig->SetNotSave(false);
    // Declared after the queries and kept to the end of the method, so it covers both the loading
    // and the locking of the controls.
    QScopedValueRollback<bool> carregando(FCarregandoValores, true);
    ScreenUserConfig->setScreenConfig(tscConfigPadrao);
    ScreenUserConfig->setConfigPadraoExportacao(true);
    ScreenUserConfig->setEmpresa(empresa);
    ScreenUserConfig->loadComponentsValue();
    // A company's default configuration fixes the options it holds.
    ScreenUserConfig->controlComponentsScreen(!FConfigPadrao);
}

// Does nothing while the chart of accounts is the one already loaded, which keeps the user's check
// marks when the same company is validated again.
void TfrExportacaoSpedZorv::SetPreencheListas()
{
    const int plano = planoContas();
    if (plano == FCodPlaPadraoAnt)
        return;
    Connection &c = ConexaoDoDono(this);
    {
        // Every item added and every role set would emit itemChanged and run
        // clbPlanoFormulaClickCheck. The signals are blocked and the method is called once at the
        // end.
        const QSignalBlocker bloqueio(clbPlanoFormula);
        clbPlanoFormula->clear();
        for (const ecdtela::PlanoFormula &p : ecdtela::PlanosFormula(c, plano)) {
            QListWidgetItem *item = eszItemMarcavel(clbPlanoFormula, ecdtela::ItemPlanoFormula(p), false);
            // The code, type and CPC 26 mark travel with the item, so later steps need not take
            // them apart from the displayed text.
            item->setData(kRoleCodigo, p.codigo);
            item->setData(kRoleTipoFormula, p.tipo);
            item->setData(kRoleCPC26, p.cpc26);
        }
    }
    clbContadores->clear();
    // Items carry their own enabled flag, separate from the widget's. New accountants therefore
    // copy the state SetEnableJ801 last gave the list.
    const bool habilitados = clbContadores->isEnabled();
    for (const ecdtela::Contador &ct : ecdtela::ContadoresAssinantes(c, edCODEMP->ValorInteger())) {
        QListWidgetItem *item = eszItemMarcavel(clbContadores, ecdtela::ItemContador(ct), false);
        if (!habilitados)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    FCodPlaPadraoAnt = plano;
    clbPlanoFormulaClickCheck();
}

void TfrExportacaoSpedZorv::getNiveisContas()
{
    if (FCacheNivelContas != -1)
        return;
    clNivelConta->clear();
    FCacheNivelContas = ecdtela::NivelMaximo(ConexaoDoDono(this), planoContas()) + 1;
    // The filter by level can be changed only for years up to 2017; from 2018 on, every level
    // stays checked and all but the first item are locked. Without an end date the year is 0 and
    // the items are open.
    const bool habilitados = anoFim() < 2018;
    const QStringList itens = ecdtela::ItensNiveis(FCacheNivelContas);
    for (int i = 0; i < itens.size(); ++i) {
        QListWidgetItem *item = eszItemMarcavel(clNivelConta, itens.at(i), true);
        if (i > 0 && !habilitados)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
}

void TfrExportacaoSpedZorv::carregaNotasExplicativas()
{
    // Filling the combo moves its current index; nothing should react until the list is complete
    // and "[Nenhum]" is selected again.
    const QSignalBlocker bloqueio(cbNotaExplicativa);
    cbNotaExplicativa->clear();
    // The key "0000" stands for no note, so the combo has a valid key even when no note is listed.
    cbNotaExplicativa->addItem(QStringLiteral("[Nenhum]"), QStringLiteral("0000"));
    // A note is printed into J800 by the explanatory-note report; while that
    // report is not installed, offering a note would only end the export
    // without it.
    if (ClassRegistry::instance().isRegistered(QStringLiteral("TfrRelGeradorNotaExplicativa")))
        for (const ecdtela::NotaExplicativa &n : ecdtela::NotasExplicativas(ConexaoDoDono(this)))
            cbNotaExplicativa->addItem(n.nome, n.chave);
    cbNotaExplicativa->setCurrentIndex(0);
}

void TfrExportacaoSpedZorv::atualizaEncerramentoAnual()
{
    const QDate ini = edDataIni->GetData();
    // Position plus one gives the kind of accounting, and a year of 0 is sent when there is no
    // valid start date. The stored result is refreshed whenever the company or the end date
    // changes.
    FEncerramentoAnual = ecdtela::GetEncerramentoAnual(ConexaoDoDono(this), edCODEMP->ValorInteger(),
                                                    rgContabilizacao->ItemIndex() + 1, ini.isValid() ? ini.year() : 0);
}

// ---------------------------------------------------------------------------------------------------
// The period
// ---------------------------------------------------------------------------------------------------

void TfrExportacaoSpedZorv::edDataIniEnter() { spI157->setEnabled(false); }

// Sets the end date from the start date and applies every rule that looks at the start year. An
// invalid date leaves everything as it is.
void TfrExportacaoSpedZorv::edDataIniExit(TExitKind kind)
{
    Q_UNUSED(kind);
    const QDate ini = edDataIni->GetData();
    if (!ini.isValid())
        return;
    const int forma = cbEscrituracao->currentIndex();
    // The SCP form belongs to 2014 alone. With any other year the end date is not touched and the
    // focus returns to this field; otherwise 15/03/2019, for instance, sets the end date to
    // 31/12/2019.
    if (forma == kFormaSCP && ini.year() != 2014) {
        DlgInfOk(QStringLiteral("Esta forma de escrituração é válida apenas para o ano-calendário de 2014"));
        edDataIni->setFocus(Qt::OtherFocusReason);
    } else {
        edDataFim->setText(QStringLiteral("31/12/%1").arg(ini.year()));
    }
    regraPorte();
    if (forma == kFormaInventario && ini.year() < 2015)
        DlgInfOk(QStringLiteral("Esta forma de escrituração é válida apenas para o ano-calendário igual ou superior à 2015"));
    regraEstoque();
    // Any start other than 1 January counts as a broken year, and only then may the statements
    // follow the last closing of the year. With a full-year start the box is closed and unchecked.
    const bool quebrada = !(ini.day() == 1 && ini.month() == 1);
    ckTrocaContadorJ005->setEnabled(quebrada);
    if (!quebrada)
        ckTrocaContadorJ005->setChecked(false);
}

void TfrExportacaoSpedZorv::regraPorte()
{
    // Saved before the items are replaced, since replacing them can move the index. Position 1
    // means "yes" in both versions of the list, so the answer survives a change of year; no
    // selection becomes position 0.
    const int indice = cbPorte->currentIndex();
    const QSignalBlocker bloqueio(cbPorte);
    // From 2014 on the field asks whether the entity is subject to an independent audit, and
    // before that whether it is a large company. Only texts change; the positions keep their role.
    if (anoIni() > 2013) {
        lbPorte->setText(QStringLiteral("Auditoria independente:"));
        lbPorte->setToolTip(QStringLiteral("Indicador de entidade sujeita a auditoria independente"));
        cbPorte->SetItems({QStringLiteral("0 - Empresa não é entidade sujeita a auditoria independente"),
                           QStringLiteral("1 - Empresa é entidade sujeita a auditoria independente")});
        cbPorte->setToolTip(QStringLiteral(
            "Opção 1 para Ativo Total superior a R$240.000.000,00 ou Receita Bruta Anual superior a R$300.000.000,00"));
    } else {
        lbPorte->setText(QStringLiteral("Porte da empresa:"));
        lbPorte->setToolTip(QString());
        cbPorte->SetItems({QStringLiteral("0 - Empresa não é de grande porte"), QStringLiteral("1 - Empresa de grande porte")});
        cbPorte->setToolTip(QString());
    }
    cbPorte->setCurrentIndex(indice < 0 ? 0 : indice);
}

void TfrExportacaoSpedZorv::regraEstoque()
{
    // The stock account belongs only to the inventory form, and only from 2015. A start date in
    // 2014, or any other form, closes the fields and empties them.
    const bool habilita = cbEscrituracao->currentIndex() == kFormaInventario && anoIni() > 2014;
    for (QWidget *w : {static_cast<QWidget *>(lbCTAESTOQUE), static_cast<QWidget *>(edCTAESTOQUE),
                       static_cast<QWidget *>(spCTAESTOQUE), static_cast<QWidget *>(pnCTAESTOQUE)})
        w->setEnabled(habilita);
    if (!habilita) {
        // The selected accounts are held apart from the visible text, so both have to be cleared.
        edCTAESTOQUE->LimparMultiSelecao();
        edCTAESTOQUE->clear();
    }
    // An account left in the field is checked again, because the company it was chosen for may
    // have changed.
    if (edCODEMP->ValorInteger() > 0 && !edCTAESTOQUE->IsBlank())
        edCTAESTOQUE->Validar();
}

// Applies all rules that depend on the period. saiuDoCampo is true when the user left the field
// and false when FormShow runs the rules on opening; it affects only the notice about an
// incomplete year.
void TfrExportacaoSpedZorv::edDataFimExit(TExitKind kind, bool saiuDoCampo)
{
    Q_UNUSED(kind);
    const QDate ini = edDataIni->GetData();
    const QDate fim = edDataFim->GetData();
    const int empresa = edCODEMP->ValorInteger();
    spSpedAutomatico->setEnabled(
        TVALIDACAOSPED_AGENDAMENTOSMGR::PodeHabilitarSpedAutomatico(edCODEMP->text(), ini, fim));
    if (empresa > 0 && !FConfigPadrao)
        spI157->setEnabled(true);

    // An export covers one calendar year. Two valid dates in different years close the confirm
    // button, and two in the same year open it; if either date is missing, the button keeps its
    // state.
    if (ini.isValid() && fim.isValid() && ini.year() == fim.year()) {
        spConfirmar->setEnabled(true);
        {
            // Both combos are refilled for the new year and return to their first item. Their
            // signals are blocked, and the handler of the purpose is called by hand further down,
            // when the other fields are ready.
            const QSignalBlocker b1(cbSituacao);
            cbSituacao->SetItems(ecdtela::ItensSituacao(fim.year()));
            cbSituacao->setCurrentIndex(0);
        }
        {
            const QSignalBlocker b2(cbFinalidadeEscrituracao);
            // The list of purposes depends on the special situation as well as the year, so the
            // situation must be refilled first. Its index is 0 at this point.
            cbFinalidadeEscrituracao->SetItems(ecdtela::ItensFinalidade(fim.year(), cbSituacao->currentIndex()));
            cbFinalidadeEscrituracao->setCurrentIndex(0);
        }
        // The indicator at position 0 claims a start on the first day of the year, so a start such
        // as 1 April contradicts it and brings the notice.
        if (saiuDoCampo && cbIndicador->currentIndex() == 0 && !(ini.day() == 1 && ini.month() == 1))
            avisaPeriodoIncompleto();
    } else if (ini.isValid() && fim.isValid()) {
        spConfirmar->setEnabled(false);
        DlgInfOk(QStringLiteral("Somente é permitida exportação dentro do mesmo ano!"));
    }

    const int ano = fim.isValid() ? fim.year() : 0;
    // The auditor's document applies from 2018 on. A company default configuration keeps it closed
    // in any year.
    edCNPJAuditor->setEnabled(ano >= 2018 && !FConfigPadrao);
    for (int i = 0; i < clNivelConta->count(); ++i) {
        QListWidgetItem *item = clNivelConta->item(i);
        if (i > 0) {
            // Levels are free up to 2017 and fixed afterwards. Every item is checked again below
            // in either case, so leaving the date field discards a filter chosen before.
            const bool habilitado = ano <= 2017 && !FConfigPadrao;
            item->setFlags(habilitado ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
        }
        item->setCheckState(Qt::Checked);
    }
    // Recomputes whether the auditor's document is mandatory.
    cbPorteChange();
    // A closed field must hold nothing: the text goes, and the type returns to CNPJ so that the
    // mask and the label match the next time it opens.
    if (!edCNPJAuditor->isEnabled()) {
        edCNPJAuditor->clear();
        SetTipoDocAuditor(1);
    }
    // Needed because the purpose was reset above with its signals blocked; without this call the
    // hash, NIRE and J801 fields would keep the state of the previous purpose.
    cbFinalidadeEscrituracaoChange();

    const bool semDRE = edCODPFOR->IsBlank();
    // A company default configuration is treated like a year before 2019: the newer fields stay
    // closed.
    const bool ate2018 = ano < 2019 || FConfigPadrao;
    for (QWidget *w : {static_cast<QWidget *>(cbEscrituracaoCentralizada), static_cast<QWidget *>(lbEscrituracaoCentralizada),
                       static_cast<QWidget *>(cbMudancaPlanoContas), static_cast<QWidget *>(lbMudancaPlanoContas)})
        w->setEnabled(!ate2018);
    if (ate2018) {
        if (semDRE)
            ckEstruturaJ150L8->setEnabled(false);
        ckEscrituracaoConsolidadora->setEnabled(false);
    } else {
        // From 2019 on, cost centres are exported unless the user unchecks the box, provided the
        // company has any.
        if (ckExportarCC->isEnabled())
            ckExportarCC->setChecked(true);
        // The J150 structure box is opened only when no DRE formula plan is given, as the two are
        // alternative sources for the statement.
        if (semDRE)
            ckEstruturaJ150L8->setEnabled(true);
        ckEscrituracaoConsolidadora->setChecked(false);
        ckEscrituracaoConsolidadora->setEnabled(true);
    }
    // Done after both branches, so a box closed earlier, for instance by a formula plan, does not
    // stay checked either.
    if (!ckEstruturaJ150L8->isEnabled())
        ckEstruturaJ150L8->setChecked(false);
    atualizaEncerramentoAnual();
}

void TfrExportacaoSpedZorv::avisaPeriodoIncompleto()
{
    const int resposta = MessageDlgBotoes(
        QStringLiteral("O período de exportação não compreende o ano completo.\rCaso tenha ocorrido troca de "
                       "contador, deverá ser realizado\ro procedimento do FAQ evitando erros nos Speds ECD e ECF."),
        mtInformation, {QStringLiteral("Clique aqui"), QStringLiteral("OK")}, 1);
    // The answer is the position of the button pressed: 0 is "Clique aqui", and with anything else
    // the notice just closes.
    if (resposta == 0) {
        // The address of the help article is a setting of the installation.
        const QString url = QSettings().value(QStringLiteral("Ajuda/TrocaContadorECD")).toString();
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl(url));
    }
}

// ---------------------------------------------------------------------------------------------------
// Dependent fields
// ---------------------------------------------------------------------------------------------------

void TfrExportacaoSpedZorv::cbEscrituracaoChange()
{
    // Before a company is chosen there is nothing to adjust; the rules run once the form is
    // changed with a company present.
    if (edCODEMP->ValorInteger() <= 0)
        return;
    const int forma = cbEscrituracao->currentIndex();
    const int ano = anoIni();
    QString aviso;
    // A year of 0 means no start date yet, and then no notice is given. The limits are 2014
    // exactly for the SCP form, 2014 onwards for the subaccounts and 2015 onwards for the
    // inventory.
    if (ano > 0 && forma == kFormaSCP && ano != 2014)
        aviso = QStringLiteral("Esta forma de escrituração é válida apenas para o ano-calendário de 2014");
    else if (ano > 0 && forma == kFormaSubcontas && ano < 2014)
        aviso = QStringLiteral("A forma de escrituração informada é válida apenas para declarações a partir do "
                               "ano-calendário 2014");
    else if (ano > 0 && forma == kFormaInventario && ano < 2015)
        aviso = QStringLiteral("A forma de escrituração informada é válida apenas para declarações a partir do "
                               "ano-calendário 2015");
    // The notice does not undo the choice. Focus returns to the combo and the dependent fields are
    // still set for the form selected.
    if (!aviso.isEmpty()) {
        DlgInfOk(aviso);
        cbEscrituracao->setFocus(Qt::OtherFocusReason);
    }
    regraTipoECD(false);
    edNatLivro->setEnabled(forma != kFormaSubcontas);
    // Forms 5 and 6 write their fixed text into the nature field. For other forms the default
    // returns only if the field still holds one of those fixed texts, so a nature typed by the
    // user survives a change between forms 0 to 4.
    if (forma == kFormaSubcontas)
        edNatLivro->setText(C_NATUREZA_RAS);
    else if (forma == kFormaInventario)
        edNatLivro->setText(C_NATUREZA_INV);
    else if (edNatLivro->text() == C_NATUREZA_RAS || edNatLivro->text() == C_NATUREZA_INV)
        edNatLivro->setText(C_NATUREZA_PADRAO);
    regraEstoque();
}

void TfrExportacaoSpedZorv::cbFinalidadeEscrituracaoChange()
{
    const int indice = cbFinalidadeEscrituracao->currentIndex();
    // Also covers an index of -1, when nothing is selected.
    const bool original = indice <= 0;
    edHash->setEnabled(!original);
    edNireSubst->setEnabled(indice == 3);
    if (original)
        edHash->clear();
    const QDate fim = edDataFim->GetData();
    // Some combinations of year and special situation have no NIRE. This comes after the rule
    // above so that it can close the field even for position 3, and before the clearing so that a
    // closed field ends up empty.
    if (fim.isValid() && ecdtela::FinalidadeSemNire(fim.year(), cbSituacao->currentIndex()))
        edNireSubst->setEnabled(false);
    if (!edNireSubst->isEnabled())
        edNireSubst->clear();
    // Block J801 belongs to a substitution, so it is closed for the original bookkeeping.
    SetEnableJ801(!original);
}

void TfrExportacaoSpedZorv::SetEnableJ801(bool enable)
{
    gbJ801->setEnabled(enable);
    // Re-enabling a group does not bring back a child that was disabled on its own, so each direct
    // child is set explicitly. The search stops at that level and leaves the inner parts of
    // compound controls alone.
    for (QWidget *w : gbJ801->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(enable);
    // Items keep their own flag and have to follow the list.
    for (int i = 0; i < clbContadores->count(); ++i) {
        QListWidgetItem *item = clbContadores->item(i);
        item->setFlags(enable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    // Must come after the loop, which has just enabled these two along with the rest. The motive
    // exists for start years from 2018; a missing start date counts as earlier.
    if (enable && anoIni() < 2018) {
        cbCodMotSubstituicao->setEnabled(false);
        lbCodMotSubstituicao->setEnabled(false);
    }
}

void TfrExportacaoSpedZorv::cbTipoECDChange() { regraTipoECD(true); }

void TfrExportacaoSpedZorv::regraTipoECD(bool avisar)
{
    Q_UNUSED(avisar);
    const int forma = cbEscrituracao->currentIndex();
    // An ECD of the SCP is accepted with the SCP form, or with any form from 2015 on. Form G in
    // 2014 sends the combo back to position 0, while form G in 2015 passes.
    if (cbTipoECD->currentIndex() == 2 && !(forma == kFormaSCP || anoIni() > 2014)) {
        {
            // Without the blocker, changing the index would call this same method again in the
            // middle of its work.
            const QSignalBlocker bloqueio(cbTipoECD);
            cbTipoECD->setCurrentIndex(0);
        }
        DlgInfOk(QStringLiteral("Somente poderá selecionar essa opção quando a forma de escrituração for \"^S - "
                                "Escrituração ^SCP^ mantida pelo Sócio Ostensivo\""));
    }
    // Only a warning; the selection stays as the user made it.
    if (cbTipoECD->currentIndex() == 2 && forma == kFormaSubcontas)
        DlgInfOk(QStringLiteral("O tipo da ECD não poderá ser \"2 - ECD da ^SCP^\" quando a forma da escrituração for "
                                "\"^Z - ^Razão auxiliar das subcontas\""));
    edCNPJSCP->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    if (cbTipoECD->currentIndex() == 2) {
        edCodEmpSCP->setEnabled(true);
        // The SCP is identified either by the code of a registered company or by a typed CNPJ. The
        // CNPJ field is open only while the code is blank.
        edCNPJSCP->setEnabled(edCodEmpSCP->IsBlank());
    } else {
        edCodEmpSCP->setEnabled(false);
        edCodEmpSCP->clear();
        edCNPJSCP->setEnabled(false);
        edCNPJSCP->clear();
    }
}

void TfrExportacaoSpedZorv::edCodEmpSCPChange()
{
    edCNPJSCP->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
    // Applies the same either-or rule as regraTipoECD while the code is being changed.
    edCNPJSCP->setEnabled(cbTipoECD->currentIndex() == 2 && edCodEmpSCP->IsBlank());
}

bool TfrExportacaoSpedZorv::edCNPJSCPValidar()
{
    const QString cnpj = edCNPJSCP->text().trimmed();
    // An empty field is accepted here. The second test is needed because the mask leaves its
    // punctuation in the text even when no digit was typed.
    if (cnpj.isEmpty() || eszDigitosSoDocumento(cnpj))
        return true;
    // Compared as text, punctuation included, with the CNPJ of the company being exported: the
    // ostensible partner must be another company.
    if (cnpj == ecdtela::CnpjEmpresa(ConexaoDoDono(this), edCODEMP->ValorInteger())) {
        DlgInfOk(QStringLiteral("O ^CNPJ^ da ^Sócia ^Ostensiva não poderá ser o mesmo da empresa que está sendo "
                                "exportada."));
        edCNPJSCP->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Position 1 is the "yes" answer in both lists that regraPorte can load, so the test does not
// depend on the year.
void TfrExportacaoSpedZorv::cbPorteChange() { FCNPJAuditorObrigatorio = cbPorte->currentIndex() == 1; }

// Type 0 is a CPF, 1 a CNPJ and any other value a free document. In the masks each 9 demands a
// digit and the underscore marks empty places; an empty mask removes the restriction altogether.
void TfrExportacaoSpedZorv::SetTipoDocAuditor(int tipo)
{
    FTipoDocAuditor = tipo;
    switch (tipo) {
    case 0:
        edCNPJAuditor->setInputMask(QStringLiteral("999.999.999-99;_"));
        lbCNPJAuditor->setText(QStringLiteral("CPF do auditor:"));
        break;
    case 1:
        edCNPJAuditor->setInputMask(QStringLiteral("99.999.999/9999-99;_"));
        lbCNPJAuditor->setText(QStringLiteral("CNPJ do auditor:"));
        break;
    default:
        edCNPJAuditor->setInputMask(QString());
        lbCNPJAuditor->setText(QStringLiteral("Documento do auditor:"));
        break;
    }
}

void TfrExportacaoSpedZorv::edInscAuditorExit(TExitKind kind)
{
    // The rule applies to start years from 2018 and only when moving forward, so the user is not
    // held in the field when going back.
    if (!isForwardExit(kind) || anoIni() <= 2017)
        return;
    // The CVM registration is demanded only when the auditor is given by CPF and that CPF contains
    // at least one digit.
    if (edInscAuditor->text().trimmed().isEmpty() && FTipoDocAuditor == 0 &&
        !eszDigitosSoDocumento(edCNPJAuditor->text())) {
        DlgInfOk(QStringLiteral("O campo \"Inscrição do auditor na CVM\" deve ser preenchido quando informado o CPF "
                                "do auditor"));
        edInscAuditor->setFocus(Qt::OtherFocusReason);
    }
}

void TfrExportacaoSpedZorv::cbApuracaoExit()
{
    const bool trimestral = cbApuracao->currentIndex() == 1 || cbApuracao->currentIndex() == 2;
    // An annual-only statement is a choice only among quarterly ones. With annual apportionment
    // both boxes are closed and unchecked, so no hidden choice remains.
    for (QCheckBox *ck : {ckExportarAnual, ckExportarAnualDemonstrativo}) {
        ck->setEnabled(trimestral);
        if (!trimestral)
            ck->setChecked(false);
    }
}

void TfrExportacaoSpedZorv::cbTipoDemonsChange()
{
    const int tipo = cbTipoDemons->currentIndex();
    // Both values are dropped on every change of type: a plan for DLPA is not a plan for DMPL, and
    // an account is used only by DLPA.
    edPlanoJ210->clear();
    edCtaDLPA->clear();
    edCtaDLPA->setEnabled(tipo == 1);
    lbCtaDLPA->setEnabled(tipo == 1);
    edPlanoJ210->setEnabled(tipo == 1 || tipo == 2);
    lbPlanoJ210->setEnabled(tipo == 1 || tipo == 2);
    // Anything except DMPL leaves the search on DLPA plans; with "Nenhum" the field is closed, so
    // the type has no effect there.
    edPlanoJ210->SetTipoCodigo(tipo == 2 ? tcPlanoFormulaDMPL : tcPlanoFormulaDLPA);
}

void TfrExportacaoSpedZorv::umaDasDuasJ210(TEdit_Codigo_Search_ZorvantA *digitado, TEdit_Codigo_Search_ZorvantA *outro)
{
    // Called for both fields with the roles exchanged. For DMPL it leaves at once, because the
    // account is already closed and must not be opened by an emptied plan field.
    if (cbTipoDemons->currentIndex() != 1)
        return;
    // DLPA takes a formula plan or an account, never both.
    const bool preenchido = !digitado->text().trimmed().isEmpty();
    if (preenchido)
        outro->clear();
    // Emptying the typed field opens the other one again, so the user can change from plan to
    // account and back.
    outro->setEnabled(!preenchido);
}

void TfrExportacaoSpedZorv::regraJ150L8()
{
    // All three must hold: no DRE formula plan, an end year from 2019 and no export by the COSIF
    // plan. A plan typed for 2020, for example, closes the box and unchecks it.
    const bool habilita = edCODPFOR->IsBlank() && anoFim() >= 2019 && !ckCOSIF->isChecked();
    ckEstruturaJ150L8->setEnabled(habilita);
    if (!habilita)
        ckEstruturaJ150L8->setChecked(false);
}

void TfrExportacaoSpedZorv::edCODPFORExit() { regraJ150L8(); }

void TfrExportacaoSpedZorv::ckCOSIFClick() { regraJ150L8(); }

void TfrExportacaoSpedZorv::ckEstruturaJ150L8Click()
{
    // The long notice is meant for a user who checks the box, not for a value being restored, so
    // it is held back during the first show and while options load.
    if (ckEstruturaJ150L8->isChecked() && !FFirstShow && !FCarregandoValores)
        DlgInfOk(QStringLiteral(
            "Ao utilizar essa opção, o ^J150 (DRE) será exportado com base na preparação do plano referencial e todas "
            "as contas preparadas para o grupo 04-^Contas de ^Resultado serão exportadas para o ^J150, desta forma não "
            "será exportado nenhum totalizador (^Exemplo: ^Resultado ^Bruto, ^Resultado ^Operacional, ETC). Caso "
            "queira exportar o ^J150 com os totalizadores deve ser utilizado o ^Plano de fórmulas."));
}

void TfrExportacaoSpedZorv::ckNaoExpCtasZeradasI155Click()
{
    // The warning is shown only when the box is turned on, and begins with the user's name taken
    // from the host's globals.
    if (ckNaoExpCtasZeradasI155->isChecked() && !FCarregandoValores)
        DlgInfOk(hostGlobals().WP_NOMEUSUARIO +
                 QStringLiteral(", não realizar a exportação das contas movimentas e zeradas no período para o "
                                "registro ^I155, pode acarretar em erros na validação do próximo arquivo caso ocorra "
                                "troca de plano de contas."));
}

void TfrExportacaoSpedZorv::ckTrocaContadorJ005Click()
{
    if (ckTrocaContadorJ005->isChecked() && !FCarregandoValores)
        DlgInfOk(textoTrocaContador());
}

void TfrExportacaoSpedZorv::ckEscrituracaoConsolidadoraClick()
{
    edCODGRPECO->setEnabled(ckEscrituracaoConsolidadora->isChecked());
    if (!edCODGRPECO->isEnabled())
        edCODGRPECO->clear();
}

void TfrExportacaoSpedZorv::tsAdicionaisShow()
{
    const QDate ini = edDataIni->GetData();
    const QDate fim = edDataFim->GetData();
    const int encerramentos = ecdtela::GetQtdEncerramentosPeriodo(ConexaoDoDono(this), edCODEMP->ValorInteger(),
                                                               rgContabilizacao->ItemIndex() + 1, ini, fim);
    // The adjustment account makes sense when there is exactly one closing and the period spans
    // more than one quarter. January to December with one closing gives 4 > 1 and opens it;
    // January to March gives 1 > 1 and keeps it closed.
    const bool habilita = encerramentos == 1 && ecdtela::Trimestre(fim) > ecdtela::Trimestre(ini);
    edContaAjusteECF->setEnabled(habilita);
    lbContaAjusteECF->setEnabled(habilita);
    if (!habilita)
        edContaAjusteECF->clear();
}

void TfrExportacaoSpedZorv::controlaAgrupaJ100()
{
    const QList<QCheckBox *> caixas{ckAgruparPorCNPJ, ckAgruparApenasCpf, ckAgruparApenasCnpj};
    // With a formula plan the balance sheet comes from the plan, so none of the three groupings
    // can apply.
    if (!edPlanoJ100->IsBlank()) {
        for (QCheckBox *ck : caixas) {
            ck->setEnabled(false);
            ck->setChecked(false);
        }
        return;
    }
    // The first checked box in list order wins; the others are closed and unchecked. When none is
    // checked all three are open. setChecked does not emit clicked, so the changes made here do
    // not call the method again.
    QCheckBox *marcada = nullptr;
    for (QCheckBox *ck : caixas)
        if (ck->isChecked() && !marcada)
            marcada = ck;
    for (QCheckBox *ck : caixas) {
        const bool habilita = !marcada || ck == marcada;
        ck->setEnabled(habilita);
        if (!habilita)
            ck->setChecked(false);
    }
}

void TfrExportacaoSpedZorv::clbPlanoFormulaClickCheck()
{
    bool habilita = false;
    // The loop ends at the first checked plan whose type supports an annual previous balance; one
    // such plan is enough to open the box.
    for (int i = 0; i < clbPlanoFormula->count() && !habilita; ++i) {
        const QListWidgetItem *item = clbPlanoFormula->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        const TTipoFormulaPlano t = TipoFormulaItem(item);
        habilita = ecdtela::TemSaldoAnteriorAnual(t.TipoFor, t.CPC26);
    }
    ckSaldoAnteriorAnualDFC->setEnabled(habilita);
}

// Shared by the two file fields. For J800, with lista true, a good file moves to the attachment
// list and the field is emptied; for J801 the path stays in the field as the value itself.
bool TfrExportacaoSpedZorv::validaArquivoAnexo(TEdit_Diretorio_Padrao_QZM *edit, QWidget *aba, bool lista)
{
    const QString arquivo = edit->Diretorio();
    // An empty field or a missing file ends quietly with false, because this also runs whenever
    // the user merely passes through the field.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
        edit->clear();
        return false;
    }
    // The file itself is examined, so renaming another kind of file to .rtf is not meant to get it
    // accepted.
    if (!ecdtela::VerificaArqRtf(arquivo)) {
        DlgInfOk(QStringLiteral("Não é um arquivo rtf válido. Favor verificar."));
        edit->clear();
        // The field gets the focus only if its page is still on screen; the user may have left the
        // field by turning to another tab.
        if (pgRegistros->currentWidget() == aba)
            edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!lista)
        return true;
    // A file already attached is not added twice. The field is cleared and true returned all the
    // same, since the file itself was valid.
    if (ecdtela::AnexoNaLista(eszTextos(clbListaArquivos, false), arquivo)) {
        DlgWarOk(QStringLiteral("O arquivo selecionado já se encontra anexado!"));
    } else {
        // The item's text is built from the document type chosen at this moment, so changing that
        // combo later does not affect files already in the list.
        eszItemMarcavel(clbListaArquivos, ecdtela::ItemAnexo(cbTipoDocumento->currentText(), arquivo), true);
    }
    edit->clear();
    return true;
}

void TfrExportacaoSpedZorv::edDocumentoChange() { validaArquivoAnexo(edDocumento, tsDemonstracoes, true); }

void TfrExportacaoSpedZorv::edJ801Change() { validaArquivoAnexo(edJ801, tsAssinatura, false); }

void TfrExportacaoSpedZorv::clbListaArquivosDelete()
{
    if (clbListaArquivos->selectedItems().isEmpty())
        return;
    if (DlgConfSimNao(QStringLiteral("Deseja excluir o anexo selecionado?")) != mrYes)
        return;
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a copy, so
    // the deletions do not disturb the sequence being walked.
    qDeleteAll(clbListaArquivos->selectedItems());
}

void TfrExportacaoSpedZorv::rgResponsavelClick()
{
    gbProcuradorEletronico->setEnabled(rgResponsavel->ItemIndex() == 2);
}

void TfrExportacaoSpedZorv::rgTipoProcuradorClick()
{
    // A code belongs to one register only; the number of an accountant would mean something else
    // among the offices.
    edProcurador->clear();
    if (rgTipoProcurador->ItemIndex() == 1) {
        edProcurador->SetTipoCodigo(tcEscritorioContabil);
        edProcurador->SetCampoRetorno(QStringLiteral("BDCODESC"));
        // The extra columns below are asked for in the accountant search, so the hook has to be
        // removed when the search turns to offices.
        edProcurador->BeforeSearch = nullptr;
    } else {
        edProcurador->SetTipoCodigo(tcContador);
        edProcurador->SetCampoRetorno(QStringLiteral("BDCODCONT"));
        edProcurador->BeforeSearch = [](TEdit_Codigo_Search_QZM &, TCamposProcurar &campos) {
            for (const char *c : {"BDDDDCONT", "BDFONECONT", "BDEMAILCONT", "BDINDCRC", "BDDATAVALIDACONT"})
                campos.AdicionarCampo(QString::fromLatin1(c));
        };
    }
}

void TfrExportacaoSpedZorv::edArquivoExit(TExitKind kind)
{
    // The path is the last thing to enter: moving forward out of it starts the export, unless the
    // button is closed, for instance by a period over two years.
    if (isForwardExit(kind) && spConfirmar->isEnabled())
        spConfirmar->click();
}

QString TfrExportacaoSpedZorv::MatrizFiliais()
{
    const int empresa = edCODEMP->ValorInteger();
    // A decentralised bookkeeping from 2019 on concerns only the company itself, whatever branches
    // are checked.
    if (cbEscrituracaoCentralizada->currentText() == kDescentralizada && anoIni() > 2018)
        return QString::number(empresa);
    const QString filiais = SelecionaFiliais->getCheckedItens();
    // With no branch checked the company's own code is used, so the result is never an empty list.
    return filiais.isEmpty() ? QString::number(empresa) : filiais;
}

QString TfrExportacaoSpedZorv::ContadoresSelecionados() const
{
    // The codes are recovered from the displayed texts, so the text ItemContador builds and the
    // way CodigosContadores reads it have to stay in step.
    return ecdtela::CodigosContadores(eszTextos(clbContadores, true));
}

// ---------------------------------------------------------------------------------------------------
// Keyboard: the fields of the four tabs make one sequence
// ---------------------------------------------------------------------------------------------------

void TfrExportacaoSpedZorv::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        // click() does nothing on a disabled button, so the key obeys the same limits as the
        // mouse.
        spPlanoSped->click();
        TeclaTratada();
        return;
    }
    // Esc closes the form directly only while the company field is closed; otherwise the key goes
    // to the base form's handling.
    if (event->key() == Qt::Key_Escape && !edCODEMP->isEnabled()) {
        close();
        TeclaTratada();
        return;
    }
    TfrIntegracao_Empresa_Padrao_QZM::FormKeyDown(event);
}

void TfrExportacaoSpedZorv::montaListaTabOrder()
{
    // Built once, at the first move. Enabled and visible states are not looked at here; moveFoco
    // tests them at each step because they change with the options.
    if (!FListaTabOrderr.isEmpty())
        return;
    for (int t = 0; t < pgRegistros->count(); ++t) {
        QWidget *aba = pgRegistros->widget(t);
        QWidget *w = aba;
        // Qt's focus chain holds the order the controls were created in.
        for (QWidget *n = w->nextInFocusChain(); n && n != aba; n = n->nextInFocusChain()) {
            // The focus chain is a ring through the whole window, so controls outside the tab are
            // skipped and the walk ends when it is back at its start.
            if (!aba->isAncestorOf(n))
                continue;
            // A widget with a focus proxy passes its focus to another one; listing both would make
            // one press of Tab appear to do nothing.
            if ((n->focusPolicy() & Qt::TabFocus) && !n->focusProxy() && !FListaTabOrderr.contains(n))
                FListaTabOrderr << n;
            if (FListaTabOrderr.size() > 500)
                break;
        }
    }
}

bool TfrExportacaoSpedZorv::moveFoco(bool avancar)
{
    // Only a key moves across the tabs: a page being hidden also hands its
    // focus on through here, and turning the tab then would fight the switch.
    if (FMudandoAba)
        return false;
    montaListaTabOrder();
    QWidget *atual = QApplication::focusWidget();
    if (!atual || !atual->isVisible())
        return false;
    // The focused widget may be an inner part of a compound control, so its parents are tried
    // until one is in the list. If none is, the focus is outside the tabs and the normal Tab
    // handling applies.
    int i = -1;
    for (QWidget *w = atual; w && i < 0; w = w->parentWidget())
        i = int(FListaTabOrderr.indexOf(w));
    if (i < 0)
        return false;
    auto abaDe = [this](QWidget *w) {
        for (int t = 0; t < pgRegistros->count(); ++t)
            if (pgRegistros->widget(t)->isAncestorOf(w))
                return t;
        return -1;
    };
    // Runs forwards or backwards from the current field to the first one that can take the focus.
    // Both ends of the list stop the loop; it does not wrap around.
    for (int j = i + (avancar ? 1 : -1); j >= 0 && j < FListaTabOrderr.size(); j += avancar ? 1 : -1) {
        QWidget *w = FListaTabOrderr.at(j);
        const int aba = abaDe(w);
        QWidget *pagina = pgRegistros->widget(aba);
        // A radio group takes the focus on its chosen item.
        auto *radio = qobject_cast<QRadioButton *>(w);
        // Both states are tested relative to the page. Fields on a page that is not showing are
        // invisible in absolute terms, and a plain isVisible() would never let the focus reach
        // another tab.
        if (!pgRegistros->isTabEnabled(aba) || !w->isEnabledTo(pagina) || !w->isVisibleTo(pagina) ||
            (radio && !radio->isChecked()))
            continue;
        // The page has to be turned before setFocus, because a widget on a hidden page cannot
        // receive the focus at once. The flag keeps the page being hidden from moving the focus
        // again meanwhile.
        if (aba != pgRegistros->currentIndex()) {
            QScopedValueRollback<bool> mudando(FMudandoAba, true);
            pgRegistros->setCurrentIndex(aba);
        }
        w->setFocus(avancar ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (avancar) {
        // Past the last field: on to the controls after the tabs.
        FTabGeradoNaGambe = true;
        return false;
    }
    return false;
}

bool TfrExportacaoSpedZorv::focusNextPrevChild(bool next)
{
    // Tab stays within the fields of the tabs as long as there is a next one. Otherwise the base
    // form moves the focus, and the flag set by moveFoco lasts just for that call.
    if (moveFoco(next))
        return true;
    const bool r = TfrIntegracao_Empresa_Padrao_QZM::focusNextPrevChild(next);
    FTabGeradoNaGambe = false;
    return r;
}

bool TfrExportacaoSpedZorv::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == clbListaArquivos && k->key() == Qt::Key_Delete) {
            clbListaArquivosDelete();
            // Returning true ends the event here, so the list does not also react to the key.
            return true;
        }
        if (watched == edCNPJAuditor && k->key() == Qt::Key_F5) {
            // The old text goes before the mask changes, since a CNPJ does not fit a CPF mask. The
            // types follow in a ring: from 1 (CNPJ) to 2 (free), then 0 (CPF) and back to 1.
            edCNPJAuditor->clear();
            SetTipoDocAuditor((FTipoDocAuditor + 1) % 3);
            return true;
        }
    }
    return TfrIntegracao_Empresa_Padrao_QZM::eventFilter(watched, event);
}


// ---------------------------------------------------------------------------------------------------
// Toolbar and findings
// ---------------------------------------------------------------------------------------------------

TListaObj TfrExportacaoSpedZorv::parametrosPreparacao(qint64 indicador, const QString &empresas)
{
    // The receiving form gets these values by position, so their order and number form a contract
    // with it. Dates and boxes go as the live controls; the finding handler appends an account
    // after the last one.
    TListaObj lista;
    lista.AddInteger(planoContas());
    lista.AddRef(edDataIni);
    lista.AddInteger(edCODEMP->GetCodigoContaReferencial());
    lista.AddInteger(indicador);
    lista.AddNew<TArrayOfArrayOfString_QZM>(TPLANO_PADRAO_ECFMGR::GetListaContaReferencialECF(ConexaoDoDono(this)));
    lista.AddNew<TString_Padrao_QZM>(empresas);
    lista.AddRef(ckExportaZeradas);
    lista.AddInteger(edContaAjusteECF->ValorInteger());
    return lista;
}

void TfrExportacaoSpedZorv::spPlanoSpedClick()
{
    const TControleUsuario controle(this, &ConexaoDoDono(this));
    // The permissions are a set of bits; without the access bit the user gets a notice and no form
    // is opened.
    if (!(controle.PermissoesSessao(QStringLiteral("TfrPreparacaoContasReferencialECF")) & pmAcessar)) {
        DlgInfOk(hostGlobals().WP_NOMEUSUARIO + C_MENSAGEM_PERMISSAO);
        return;
    }
    if (edCODEMP->ValorInteger() <= 0) {
        DlgWarOk(QStringLiteral("Informe uma empresa para preparar as contas para exportação"));
        return;
    }
    if (!edDataIni->GetData().isValid() || !edDataFim->GetData().isValid()) {
        DlgWarOk(QStringLiteral("Informe um período válido para preparar as contas para exportação"));
        return;
    }
    // From 2014 on the accounts are prepared in the referential-plan form with the full parameter
    // list. Earlier years use another form, which takes only the chart of accounts, an indicator
    // and the initial date.
    if (anoIni() > 2013) {
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"), this,
                                            parametrosPreparacao(1, MatrizFiliais()));
        return;
    }
    TListaObj lista;
    lista.AddInteger(planoContas()).AddInteger(1).AddRef(edDataIni);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConfiguraPreparacaoContasSped"), this, lista);
}

void TfrExportacaoSpedZorv::spI157Click()
{
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0) {
        DlgInfOk(QStringLiteral("Empresa não informada."));
        return;
    }
    // The two managers are kept between clicks, so balances imported for this company are not
    // lost; a different company gets new ones. Deleting a null pointer is allowed, which covers
    // the first click.
    if (empresa != FEmpresa || !FDAOI157 || !FDAOI157Incorp) {
        FEmpresa = empresa;
        delete FDAOI157;
        delete FDAOI157Incorp;
        FDAOI157 = TPLANOS_TPLA_ECD_I157MGR::CreateMgr(this, true);
        FDAOI157Incorp = TEMPRESAS_CONTAS_ECD_I157MGR::CreateMgr(this, true);
    }
    // The period is passed on at every click, as it may have changed while the managers were kept.
    for (TItensSaldoI157 *m : {static_cast<TItensSaldoI157 *>(FDAOI157), static_cast<TItensSaldoI157 *>(FDAOI157Incorp)}) {
        m->FDataInicial = edDataIni->GetData();
        m->FDataFinal = edDataFim->GetData();
    }
    // Positional as well: the form must read the eight entries in exactly this order. The last two
    // are the shared objects that keep its plan and file.
    TListaObj lista;
    lista.AddRef(SelecionaFiliais->getFiliais())
        .AddRef(cbEscrituracao)
        .AddRef(FDAOI157)
        .AddRef(edCODEMP)
        .AddInteger(rgContabilizacao->ItemIndex() + 1)
        .AddRef(FDAOI157Incorp)
        .AddRef(FPlanoI157)
        .AddRef(FArquivo157);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrExportacaoI157"), this, lista);
}

// A centre appears in as many rows as there are entries split over it; DISTINCT reduces these to
// one row for each centre.
void TfrExportacaoSpedZorv::spSelecionaCCClick()
{
    // The cost centres the company's entries are split over (the company
    // code is the program's, never typed text).
    const QString filtro =
        QStringLiteral("SELECT DISTINCT C.* FROM ZORV_EMPRESAS_TLCC T "
                       "JOIN CENTROS_TPCC C ON C.BDCODCENTRO = T.BDCODCENTRO AND C.BDCODTPCC = T.BDCODTPCC "
                       "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCHAVE = T.BDCHAVE AND L.BDCODEMP = T.BDCODEMP "
                       "WHERE T.BDCODEMP = %1")
            .arg(edCODEMP->ValorInteger());
    SelecionaCentroCustos->getLista(filtro, true);
}

void TfrExportacaoSpedZorv::spSpedAutomaticoClick()
{
    TParamsAgendamento params;
    // Several companies can be selected in the field. If the selection is empty, the single code
    // typed there is used instead.
    params.Empresas = edCODEMP->codigosSelecionados();
    if (params.Empresas.isEmpty() && edCODEMP->ValorInteger() > 0)
        params.Empresas << edCODEMP->ValorInteger();
    params.DataInicial = edDataIni->GetData();
    params.DataFinal = edDataFim->GetData();
    params.Referencia = anoFim();
    params.Tipo = tvECD;
    // An error raised by the program's own exception class is shown as a warning and the form
    // stays open.
    try {
        TVALIDACAOSPED_AGENDAMENTOSMGR::RodarSpedAutomatico(ConexaoDoDono(this), params);
    } catch (const EZorvanta &e) {
        DlgWarOk(e.message());
    }
}

void TfrExportacaoSpedZorv::spConsultaClick()
{
    // The saved-options object is switched to the configuration of exports first, because the
    // consultation form works with this same object through the data passed to it.
    ScreenUserConfig->setScreenConfig(tscExportacao);
    TListaObj lista;
    lista.AddRef(CreateDadosAdicionais());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConsultaExportacaoECD"), this, lista);
}

void TfrExportacaoSpedZorv::spConfigPadraoRelClick()
{
    // Inside the audit the control of the configuration is turned on here, since
    // edCODEMPAfterSearch treats the company there as having no default.
    if (eszNaAuditoria(this))
        ScreenUserConfig->setCanControlConfig(true);
    TfrIntegracao_Empresa_Padrao_QZM::spConfigPadraoRelClick();
}

void TfrExportacaoSpedZorv::mmSalvarConfigClick()
{
    // Points the saved-options object at the company's default before the base does the saving.
    // The qualified call goes straight to the base's method and passes by this class's own
    // version.
    ScreenUserConfig->setScreenConfig(tscConfigPadrao);
    ScreenUserConfig->setConfigPadraoExportacao(true);
    ScreenUserConfig->setEmpresa(edCODEMP->ValorInteger());
    TfrIntegracao_Empresa_Padrao_QZM::spConfigPadraoRelClick();
}

int TfrExportacaoSpedZorv::NumeroContaInconsistencia(const QString &texto)
{
    return ecdtela::NumeroContaInconsistencia(texto);
}

// Chooses the action from the wording of the finding, the only thing it receives. All three
// fragments must be present, so a change in the text of these messages must be repeated here or
// the double click does nothing.
void TfrExportacaoSpedZorv::inInconsistencias_QZMExecuteItem(const QString &texto)
{
    const int conta = NumeroContaInconsistencia(texto);
    if (texto.contains(QLatin1String("A conta ")) &&
        texto.contains(QStringLiteral("está vinculada ao grupo “Contas de compensação”")) &&
        texto.contains(QStringLiteral("marque a opção com um duplo clique."))) {
        // For an account linked to the compensation group, the account's own record in the chart
        // of accounts is opened.
        TPackages_Padrao_QZM pacotes(this);
        TListaObj lista;
        lista.AddInteger(planoContas()).AddInteger(conta);
        pacotes.CarregaFormParamsObj(QStringLiteral("TfrCadContasPlanoContas"), this, lista);
        return;
    }
    if (texto.contains(QLatin1String("A conta ")) &&
        texto.contains(QStringLiteral("pertence ao grupo “Contas de compensação”")) &&
        texto.contains(QStringLiteral("ajuste com um duplo clique."))) {
        // Here the preparation form is opened with indicator 0 and the company alone, without its
        // branches, and the account is added at the end so the form receives it after the usual
        // parameters.
        TListaObj lista = parametrosPreparacao(0, QString::number(edCODEMP->ValorInteger()));
        lista.AddInteger(conta);
        TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"), this, lista);
    }
}

// ---------------------------------------------------------------------------------------------------
// Diary-book number
// ---------------------------------------------------------------------------------------------------

bool TfrExportacaoSpedZorv::existeNumeroLivroECD()
{
    const int empresa = edCODEMP->ValorInteger();
    if (empresa <= 0)
        return false;
    const int livro = TControleLivroECD::LivroAnterior(ConexaoDoDono(this), empresa, edDataIni->GetData());
    if (livro < 1)
        return false;
    // Proposes the number after the last one registered before this period: if that was 12, the
    // field receives 13. With no earlier book the field is not changed and false is returned.
    edNumeroLivroDiario->SetValorInteger(livro + 1);
    return true;
}

bool TfrExportacaoSpedZorv::DeveInformarNumLivro()
{
    // True means the export cannot go on because a definitive ECD has no book number. For a draft
    // the number is not required, so the answer is false.
    if (!ckECDDefinitiva->isChecked())
        return false;
    if (!edNumeroLivroDiario->text().trimmed().isEmpty() && edNumeroLivroDiario->GetValorInteger() != 0)
        return false;
    DlgErrOk(QStringLiteral("Informe o número de livro para a ECD Definitiva."));
    edNumeroLivroDiario->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TfrExportacaoSpedZorv::GetReferenciaLivroECD()
{
    const int empresa = edCODEMP->ValorInteger();
    const int livro = int(edNumeroLivroDiario->GetValorInteger());
    if (empresa <= 0 || livro <= 0)
        return false;
    // Asks whether this book number is already registered for the company, taking the end date
    // into account. A result above zero is the reference of that book, and the user is warned and
    // sent back to the field.
    const int referencia =
        TControleLivroECD::ReferenciaDoLivro(ConexaoDoDono(this), empresa, livro, edDataFim->GetData());
    if (referencia <= 0)
        return false;
    DlgWarOk(TControleLivroECD::MensagemLivroCadastrado(referencia));
    edNumeroLivroDiario->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrExportacaoSpedZorv::edNumeroLivroDiarioEnter() { existeNumeroLivroECD(); }

void TfrExportacaoSpedZorv::edNumeroLivroDiarioExit(TExitKind kind)
{
    if (!isForwardExit(kind))
        return;
    // The second check is made only if a number was not missing, so the user sees at most one
    // message on leaving the field.
    if (!DeveInformarNumLivro())
        GetReferenciaLivroECD();
}

void TfrExportacaoSpedZorv::ckECDDefinitivaClick()
{
    if (ckECDDefinitiva->isChecked())
        existeNumeroLivroECD();
}

// ---------------------------------------------------------------------------------------------------
// Saved configurations
// ---------------------------------------------------------------------------------------------------

void TfrExportacaoSpedZorv::AddValorI157(const QString &nome, const QString &valor, int sequencia)
{
    // Stored under the same screen key as the other options and tied to the export by its
    // sequence, which is how AfterLoadDadosAdicionais finds a value again by name.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(ConexaoDoDono(this), edCODEMP->ValorInteger(), kTelaConfig, sequencia,
                                              nome, valor);
}

TDadosAdicionais *TfrExportacaoSpedZorv::CreateDadosAdicionais()
{
    // Owned by the form. The lambda below uses the form's pointer and reads company and sequence
    // when it is called, so it sees the export the user picked rather than the state at creation.
    auto *dados = new TDadosAdicionais(this);
    dados->ScreenUserConfig = ScreenUserConfig;
    dados->Diretorio = edArquivo;
    dados->Tela = QStringLiteral("TfrExportacaoSpedZorv");
    dados->Caption = QStringLiteral("Consulta de exportações para o Sped ECD");
    dados->Empresa = edCODEMP->ValorInteger();
    dados->AfterLoad = [this] {
        AfterLoadDadosAdicionais(ScreenUserConfig->getEmpresa(), ScreenUserConfig->getSequencia());
    };
    return dados;
}

void TfrExportacaoSpedZorv::AfterLoadDadosAdicionais(int empresa, int sequencia)
{
    Connection &c = ConexaoDoDono(this);
    // An export saved without this value gives an empty text, which toLongLong turns into 0.
    FPlanoI157->SetValor(
        TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(c, empresa, kTelaConfig, sequencia, QStringLiteral("edPlanoI157"))
            .toLongLong());
    FArquivo157->SetValor(
        TEXPORTACAO_ITEMSTELA_CONFIGMGR::Valor(c, empresa, kTelaConfig, sequencia, QStringLiteral("edArquivo")));
    // A loaded export sets these boxes without their usual rules running, so each is left open if
    // it came checked and closed if not.
    for (QCheckBox *ck : {ckEstruturaJ150L8, ckExportarAnualDemonstrativo, ckAgruparPorCNPJ})
        ck->setEnabled(ck->isChecked());
}

// Other code opens the form by this name, so it must match the one used to unregister it below and
// the one given in CreateDadosAdicionais.
void uExportacaoSpedZorv_Initialization() { RegisterClass<TfrExportacaoSpedZorv>(QStringLiteral("TfrExportacaoSpedZorv")); }

void uExportacaoSpedZorv_Finalization() { UnRegisterClass(QStringLiteral("TfrExportacaoSpedZorv")); }

} // namespace zorv
