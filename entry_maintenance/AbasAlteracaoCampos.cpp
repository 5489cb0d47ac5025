// The tool bar, the scope group and the tabs of entry fields that both bulk
// alteration screens build alike.

#include "entry_maintenance/AbasAlteracaoCampos.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBoolean_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace zorv {

namespace abas_alteracao {

// One tab: a grid whose rows are a caption and its control.
QGridLayout *gradeAba(QWidget *aba)
{
    auto *g = new QGridLayout(aba);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(8);
    // Captions sit in column 0, controls in 1 and description panels in 2. Column 2 takes the
    // spare width, so captions and edits stay side by side when the window grows.
    g->setColumnStretch(2, 1);
    return g;
}

QLabel *rotulo(const QString &texto, QWidget *buddy, QWidget *pai, const QString &nome)
{
    auto *lb = new QLabel(texto, pai);
    // The control must already exist, since it becomes the label's buddy. A name is given just to
    // a label that has to be found later, such as lbParticipante.
    lb->setBuddy(buddy);
    if (!nome.isEmpty())
        lb->setObjectName(nome);
    return lb;
}

// The panel is created but not placed: the caller attaches it to a code edit and adds it to the
// grid itself.
QLabel *painel(QWidget *pai, const QString &nome)
{
    auto *p = new QLabel(pai);
    p->setObjectName(nome);
    p->setMinimumWidth(220);
    return p;
}

TEdit_Codigo_Search_QZM *editCodigo(const QString &nome, TTipoCodigo tipo, int digitos, const QString &retorno,
                                    QWidget *pai)
{
    auto *ed = new TEdit_Codigo_Search_QZM(pai);
    ed->setObjectName(nome);
    ed->SetTipoCodigo(tipo);
    ed->SetDigitos(digitos);
    ed->SetAceitaRetornoNulo(true);
    // An empty retorno leaves the edit with its own default return field, which is how the
    // participants tab builds its edits.
    if (!retorno.isEmpty())
        ed->SetCampoRetorno(retorno);
    ed->setFixedWidth(90);
    return ed;
}

TEdit_String_Padrao *editTexto(const QString &nome, int tamanho, QWidget *pai)
{
    auto *ed = new TEdit_String_Padrao(pai);
    ed->setObjectName(nome);
    // Qt applies this limit to text set by code as well as to typed text, so a value brought in by
    // preencheCampoF4 is cut to the same length.
    ed->setMaxLength(tamanho);
    return ed;
}

QCheckBox *caixa(const QString &nome, const QString &texto, bool marcada, QWidget *pai)
{
    auto *ck = new QCheckBox(texto, pai);
    ck->setObjectName(nome);
    ck->setChecked(marcada);
    return ck;
}

TComboBox_Padrao_QZM *combo(const QString &nome, const QStringList &itens, QWidget *pai)
{
    auto *cb = new TComboBox_Padrao_QZM(pai);
    cb->setObjectName(nome);
    cb->SetItems(itens);
    // Starts on the first item, the same state limpaAbas restores. The order of the items matters,
    // because preencheCampoF4 uses a stored number directly as the index.
    cb->setCurrentIndex(0);
    return cb;
}

TRadioGroup_Padrao_QZM *grupo(const QString &nome, const QString &titulo, const QStringList &itens, QWidget *pai)
{
    auto *rg = new TRadioGroup_Padrao_QZM(titulo, itens, pai);
    rg->setObjectName(nome);
    rg->SetItemIndex(0);
    return rg;
}

// "Alterar:" with the debit and credit boxes, in row `linha` of the grid.
void lados(QGridLayout *g, int linha, QCheckBox *deb, QCheckBox *cred, QWidget *pai)
{
    auto *h = new QHBoxLayout;
    h->addWidget(deb);
    h->addWidget(cred);
    h->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Alterar:"), pai), linha, 0);
    // The boxes span columns 1 and 2, so that they do not widen the column of the edits.
    g->addLayout(h, linha, 1, 1, 2);
}

QWidget *novaAba(QTabWidget *pg, const QString &nome, const QString &titulo)
{
    auto *w = new QWidget(pg);
    w->setObjectName(nome);
    // Tabs appear in the order in which they are added, so the order of the monta calls is the
    // order on screen.
    pg->addTab(w, titulo);
    return w;
}

// Tells whether the real-estate system is among those installed; edContaNovaExit skips its extra
// fields without it.
bool sistemaIncorporadora() { return hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora); }

} // namespace abas_alteracao

using namespace abas_alteracao;

// Only creates the buttons. They are neither laid out nor connected here, which leaves both to the
// screen that calls.
void TAbasAlteracaoCampos::montaBarra(QWidget *tela)
{
    spOk = new QPushButton(QStringLiteral("Aplicar"), tela);
    spOk->setObjectName(QStringLiteral("spOk"));
    spOk->setToolTip(QStringLiteral("Aplica filtro aos registros selecionados ( Page Down )"));
    spLimpaCampos = new QPushButton(QStringLiteral("Limpar"), tela);
    spLimpaCampos->setObjectName(QStringLiteral("spLimpaCampos"));
    spLimpaCampos->setToolTip(QStringLiteral("Limpa Campos"));
    spCancelar = new QPushButton(QStringLiteral("Cancelar"), tela);
    spCancelar->setObjectName(QStringLiteral("spCancelar"));
    spCancelar->setToolTip(QStringLiteral("Cancela e sai da tela de filtros"));
}

void TAbasAlteracaoCampos::montaEscopo(QWidget *tela)
{
    rgDadosGerais = new QGroupBox(QStringLiteral(" Aplicar alterações em: "), tela);
    rgDadosGerais->setObjectName(QStringLiteral("rgDadosGerais"));
    auto *h = new QHBoxLayout(rgDadosGerais);
    rbTodosLanctos = new QRadioButton(QStringLiteral("Todos lançamentos"), rgDadosGerais);
    rbTodosLanctos->setObjectName(QStringLiteral("rbTodosLanctos"));
    // The initial choice is the widest scope, so a group the user never touches means all entries
    // and not just those of the query.
    rbTodosLanctos->setChecked(true);
    rbFiltradoLanctos = new QRadioButton(QStringLiteral("Todos lançamentos desta consulta"), rgDadosGerais);
    rbFiltradoLanctos->setObjectName(QStringLiteral("rbFiltradoLanctos"));
    rbSelecionadoLanctos = new QRadioButton(QStringLiteral("Lançamento(s) selecionado(s)"), rgDadosGerais);
    rbSelecionadoLanctos->setObjectName(QStringLiteral("rbSelecionadoLanctos"));
    // Starts disabled because a scope of selected entries means nothing until there is a
    // selection.
    rbSelecionadoLanctos->setEnabled(false);
    h->addWidget(rbTodosLanctos);
    h->addWidget(rbFiltradoLanctos);
    h->addWidget(rbSelecionadoLanctos);
    h->addStretch(1);
}

void TAbasAlteracaoCampos::montaAbaDatasLotes()
{
    tbDatas = novaAba(pgAlteracao, QStringLiteral("tbDatas"), QStringLiteral("Datas"));
    QGridLayout *g = gradeAba(tbDatas);
    edDataAnterior = new TEdit_Date_Padrao_QZM(tdData, tbDatas);
    edDataAnterior->setObjectName(QStringLiteral("edDataAnterior"));
    // Both dates accept being empty, because limpaAbas and preencheCampoF4 set a null QDate when
    // there is no value to show.
    edDataAnterior->SetAceitaVazio(true);
    edDataNova = new TEdit_Date_Padrao_QZM(tdData, tbDatas);
    edDataNova->setObjectName(QStringLiteral("edDataNova"));
    edDataNova->SetAceitaVazio(true);
    g->addWidget(rotulo(QStringLiteral("Substituir data:"), edDataAnterior, tbDatas), 0, 0);
    g->addWidget(edDataAnterior, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pela data:"), edDataNova, tbDatas), 1, 0);
    g->addWidget(edDataNova, 1, 1);
    // The empty row below the last one takes the spare height, which keeps the fields at the top;
    // the other tabs built on gradeAba do the same.
    g->setRowStretch(2, 1);

    tbLotes = novaAba(pgAlteracao, QStringLiteral("tbLotes"), QStringLiteral("Lotes"));
    g = gradeAba(tbLotes);
    edLoteAnterior = editTexto(QStringLiteral("edLoteAnterior"), 10, tbLotes);
    edLoteNova = editTexto(QStringLiteral("edLoteNova"), 10, tbLotes);
    g->addWidget(rotulo(QStringLiteral("Substituir lote:"), edLoteAnterior, tbLotes), 0, 0);
    g->addWidget(edLoteAnterior, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo lote:"), edLoteNova, tbLotes), 1, 0);
    g->addWidget(edLoteNova, 1, 1);
    g->setRowStretch(2, 1);
}

void TAbasAlteracaoCampos::montaAbaContas()
{
    tbContas = novaAba(pgAlteracao, QStringLiteral("tbContas"), QStringLiteral("Contas"));
    QGridLayout *g = gradeAba(tbContas);
    edContaAnterior = editCodigo(QStringLiteral("edContaAnterior"), tcContasPlanoContasAnalitica, 6,
                                 QStringLiteral("BDCODTPLA"), tbContas);
    edContaNova = editCodigo(QStringLiteral("edContaNova"), tcContasPlanoContasAnalitica, 6, QStringLiteral("BDCODTPLA"),
                             tbContas);
    // No member keeps these two panels: the edit holds its own, and both the layout below and
    // limpaAbas reach them through PainelDescricao.
    edContaAnterior->SetPainelDescricao(painel(tbContas, QStringLiteral("pnContaAnterior")));
    edContaNova->SetPainelDescricao(painel(tbContas, QStringLiteral("pnContaNova")));
    g->addWidget(rotulo(QStringLiteral("Substituir conta:"), edContaAnterior, tbContas), 0, 0);
    g->addWidget(edContaAnterior, 0, 1);
    g->addWidget(edContaAnterior->PainelDescricao(), 0, 2);
    g->addWidget(rotulo(QStringLiteral("Pela conta:"), edContaNova, tbContas), 1, 0);
    g->addWidget(edContaNova, 1, 1);
    g->addWidget(edContaNova->PainelDescricao(), 1, 2);
    // Both sides start checked, so the exchange covers debit and credit unless the user narrows
    // it.
    ckDebito = caixa(QStringLiteral("ckDebito"), QStringLiteral("Débito"), true, tbContas);
    ckCredito = caixa(QStringLiteral("ckCredito"), QStringLiteral("Crédito"), true, tbContas);
    lados(g, 2, ckDebito, ckCredito, tbContas);
    edParticipante = editCodigo(QStringLiteral("edParticipante"), tcParticipante, 9, QStringLiteral("bdCODTER"), tbContas);
    pnParticipante = painel(tbContas, QStringLiteral("pnParticipante"));
    edParticipante->SetPainelDescricao(pnParticipante);
    lbParticipante = rotulo(QStringLiteral("Participante:"), edParticipante, tbContas, QStringLiteral("lbParticipante"));
    g->addWidget(lbParticipante, 3, 0);
    g->addWidget(edParticipante, 3, 1);
    g->addWidget(pnParticipante, 3, 2);
    edCodEmpreendimento = editCodigo(QStringLiteral("edCodEmpreendimento"), tcEmpImobiliarios, 8,
                                     QStringLiteral("BDCODEMPREENDIMENTO"), tbContas);
    edCodUnidImob = editCodigo(QStringLiteral("edCodUnidImob"), tcUnidImobiliarias, 8, QStringLiteral("BDCODIGOUNIIMOB"),
                               tbContas);
    g->addWidget(rotulo(QStringLiteral("Empreendimento:"), edCodEmpreendimento, tbContas), 4, 0);
    g->addWidget(edCodEmpreendimento, 4, 1);
    g->addWidget(rotulo(QStringLiteral("Unidade imobiliária:"), edCodUnidImob, tbContas), 5, 0);
    g->addWidget(edCodUnidImob, 5, 1);
    g->setRowStretch(6, 1);
    // These depend on the new account, so they start off. edContaNovaChange enables the
    // participant with its label and panel, and edContaNovaExit enables the development and the
    // unit, each according to what the account allows.
    for (QWidget *w : {static_cast<QWidget *>(edParticipante), static_cast<QWidget *>(lbParticipante),
                       static_cast<QWidget *>(pnParticipante), static_cast<QWidget *>(edCodEmpreendimento),
                       static_cast<QWidget *>(edCodUnidImob)})
        w->setEnabled(false);
}

void TAbasAlteracaoCampos::montaAbaParticipantes()
{
    tbParticipantes = novaAba(pgAlteracao, QStringLiteral("tbParticipantes"), QStringLiteral("Participantes"));
    QGridLayout *g = gradeAba(tbParticipantes);
    edPartSubstituir = editCodigo(QStringLiteral("edPartSubstituir"), tcParticipante, 9, QString(), tbParticipantes);
    edPeloParticipante = editCodigo(QStringLiteral("edPeloParticipante"), tcParticipante, 9, QString(), tbParticipantes);
    // The account goes with the participant to be replaced: preencheCampoF4 fills it from its
    // second value and locks it together with the old participant.
    edContaParticipante = editCodigo(QStringLiteral("edContaParticipante"), tcContasPlanoContasAnalitica, 6, QString(),
                                     tbParticipantes);
    g->addWidget(rotulo(QStringLiteral("Conta participante:"), edContaParticipante, tbParticipantes), 0, 0);
    g->addWidget(edContaParticipante, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Substituir participante:"), edPartSubstituir, tbParticipantes), 1, 0);
    g->addWidget(edPartSubstituir, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo participante:"), edPeloParticipante, tbParticipantes), 2, 0);
    g->addWidget(edPeloParticipante, 2, 1);
    ckDebitoPart = caixa(QStringLiteral("ckDebitoPart"), QStringLiteral("Débito"), true, tbParticipantes);
    ckCreditoParticipante = caixa(QStringLiteral("ckCreditoParticipante"), QStringLiteral("Crédito"), true, tbParticipantes);
    lados(g, 3, ckDebitoPart, ckCreditoParticipante, tbParticipantes);
    g->setRowStretch(4, 1);
}

void TAbasAlteracaoCampos::montaAbaHistoricosComplemento(const TOpcoesAbasAlteracao &o)
{
    tbHistoricos = novaAba(pgAlteracao, QStringLiteral("tbHistoricos"), QStringLiteral("Históricos"));
    QGridLayout *g = gradeAba(tbHistoricos);
    edHistoricoAnterior = editCodigo(QStringLiteral("edHistoricoAnterior"), tcHistPlanoHistoricos, 6,
                                     QStringLiteral("BDCODTPHI"), tbHistoricos);
    edHistoricoNova =
        editCodigo(QStringLiteral("edHistoricoNova"), tcHistPlanoHistoricos, 6, QStringLiteral("BDCODTPHI"), tbHistoricos);
    edHistoricoAnterior->SetPainelDescricao(painel(tbHistoricos, QStringLiteral("pnHistoricoAnterior")));
    edHistoricoNova->SetPainelDescricao(painel(tbHistoricos, QStringLiteral("pnHistoricoNova")));
    // Template entries search the template's history plan.
    for (TEdit_Codigo_Search_QZM *ed : {edHistoricoAnterior, edHistoricoNova})
        ed->SetOnGetReferencia([this](TEdit_Codigo_Search_QZM &) {
            // Asked again at each lookup, so a change of template takes effect without rebuilding
            // the tab. With history plan 5 the filter is " BDCODHIST = 5"; for journal entries, or
            // without a master edit, the empty text adds no filter. The callback uses this object,
            // which must therefore outlive the edits.
            TEdit_Codigo_Search_QZM *mestre = abasMestre();
            if (!abasPlanilha() || !mestre)
                return QString();
            return QStringLiteral(" BDCODHIST = ") + QString::number(mestre->GetCodigoPlanoHistoricos());
        });
    g->addWidget(rotulo(QStringLiteral("Substituir histórico:"), edHistoricoAnterior, tbHistoricos), 0, 0);
    g->addWidget(edHistoricoAnterior, 0, 1);
    g->addWidget(edHistoricoAnterior->PainelDescricao(), 0, 2);
    g->addWidget(rotulo(QStringLiteral("Pelo histórico:"), edHistoricoNova, tbHistoricos), 1, 0);
    g->addWidget(edHistoricoNova, 1, 1);
    g->addWidget(edHistoricoNova->PainelDescricao(), 1, 2);
    g->setRowStretch(2, 1);

    tbComplemento = novaAba(pgAlteracao, QStringLiteral("tbComplemento"), QStringLiteral("Complemento"));
    g = gradeAba(tbComplemento);
    // Each side of the exchange gets two controls, a memo and a single line of 200 characters.
    // SelecionaCampos later shows one kind and points edCOMPLAnterior and edCOMPLNovo at it.
    edCOMPLAnteriorBlob = new QPlainTextEdit(tbComplemento);
    edCOMPLAnteriorBlob->setObjectName(QStringLiteral("edCOMPLAnteriorBlob"));
    edCOMPLNovoBlob = new QPlainTextEdit(tbComplemento);
    edCOMPLNovoBlob->setObjectName(QStringLiteral("edCOMPLNovoBlob"));
    for (QPlainTextEdit *m : {edCOMPLAnteriorBlob, edCOMPLNovoBlob})
        m->setFixedHeight(60);
    edCOMPLAnteriorPadrao = editTexto(QStringLiteral("edCOMPLAnteriorPadrao"), 200, tbComplemento);
    edCOMPLNovoPadrao = editTexto(QStringLiteral("edCOMPLNovoPadrao"), 200, tbComplemento);
    spCopiaComplemento = new QPushButton(QStringLiteral("Copiar"), tbComplemento);
    spCopiaComplemento->setObjectName(QStringLiteral("spCopiaComplemento"));
    spCopiaComplemento->setToolTip(QStringLiteral("Copia o complemento a substituir"));
    // The button is also the context object, so the connection ends with it. The lambda calls into
    // this object, which has to live at least as long as the button.
    QObject::connect(spCopiaComplemento, &QPushButton::clicked, spCopiaComplemento, [this] { spCopiaComplementoClick(); });
    // Created only when the option asks for it. Otherwise no box is made here, so code that reads
    // this member has to test it for null, as the layout below does.
    if (o.trocaPeloMeio)
        ckTrocaMeioCompl = caixa(QStringLiteral("ckTrocaMeioCompl"), QStringLiteral("Trocar pelo meio do complemento"), false,
                                 tbComplemento);
    auto *lbAnt = rotulo(QStringLiteral("Substituir complemento:"), edCOMPLAnteriorBlob, tbComplemento);
    auto *lbNovo = rotulo(QStringLiteral("Pelo complemento:"), edCOMPLNovoBlob, tbComplemento);
    g->addWidget(lbAnt, 0, 0);
    // Memo and single line take separate rows, 0 and 1 for the old text, 2 and 3 for the new. A
    // hidden widget takes no space in a Qt layout, so the user sees just two rows.
    g->addWidget(edCOMPLAnteriorBlob, 0, 1, 1, 2);
    g->addWidget(edCOMPLAnteriorPadrao, 1, 1, 1, 2);
    g->addWidget(spCopiaComplemento, 0, 3);
    g->addWidget(lbNovo, 2, 0);
    g->addWidget(edCOMPLNovoBlob, 2, 1, 1, 2);
    g->addWidget(edCOMPLNovoPadrao, 3, 1, 1, 2);
    if (ckTrocaMeioCompl)
        g->addWidget(ckTrocaMeioCompl, 4, 1, 1, 2);
    g->setRowStretch(5, 1);
}

void TAbasAlteracaoCampos::montaAbasCombos(const TOpcoesAbasAlteracao &o)
{
    tbTipoFCont = novaAba(pgAlteracao, QStringLiteral("tbTipoFCont"), QStringLiteral("Tipo FCont"));
    QGridLayout *g = gradeAba(tbTipoFCont);
    // The position in this list is the number that stands for the type: preencheCampoF4 turns a
    // stored 2 into "F-Lançamento Fiscal". Reordering the items would change what existing values
    // mean.
    const QStringList fcont{QStringLiteral("Não exporta"), QStringLiteral("X-Lançamento de eXpurgo"),
                            QStringLiteral("F-Lançamento Fiscal")};
    cbSubstituirTipoFCont = combo(QStringLiteral("cbSubstituirTipoFCont"), fcont, tbTipoFCont);
    cbPeloTipoFCont = combo(QStringLiteral("cbPeloTipoFCont"), fcont, tbTipoFCont);
    g->addWidget(rotulo(QStringLiteral("Substituir tipo FCont:"), cbSubstituirTipoFCont, tbTipoFCont), 0, 0);
    g->addWidget(cbSubstituirTipoFCont, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo tipo FCont:"), cbPeloTipoFCont, tbTipoFCont), 1, 0);
    g->addWidget(cbPeloTipoFCont, 1, 1);
    g->setRowStretch(2, 1);

    tbContabilizacao = novaAba(pgAlteracao, QStringLiteral("tbContabilizacao"), QStringLiteral("Contabilização"));
    g = gradeAba(tbContabilizacao);
    QStringList livros{QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")};
    // "Nenhum" can be offered as a value to replace but not as the new one, so the target list
    // below keeps its three items. Being last, it takes index 3 and leaves the others where they
    // were.
    if (o.contabilizacaoNenhum)
        livros << QStringLiteral("Nenhum");
    cbSubstituirContabilizacao = combo(QStringLiteral("cbSubstituirContabilizacao"), livros, tbContabilizacao);
    cbPeloContabilizacao = combo(QStringLiteral("cbPeloContabilizacao"),
                                 {QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")},
                                 tbContabilizacao);
    g->addWidget(rotulo(QStringLiteral("Substituir contabilização:"), cbSubstituirContabilizacao, tbContabilizacao), 0, 0);
    g->addWidget(cbSubstituirContabilizacao, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo contabilização:"), cbPeloContabilizacao, tbContabilizacao), 1, 0);
    g->addWidget(cbPeloContabilizacao, 1, 1);
    g->setRowStretch(2, 1);
}

void TAbasAlteracaoCampos::montaAbaFormulas()
{
    tbFormulasRel = novaAba(pgAlteracao, QStringLiteral("tbFormulasRel"), QStringLiteral("Fórmulas para relatório"));
    auto *g = new QGridLayout(tbFormulasRel);
    // Each row points at the two members to fill, so a single loop can create all the pairs. The
    // suffix makes the object names, for instance cbSubstituirDFC and cbParaDFC. The order is the
    // one parFormula uses, and the two lists have to stay aligned.
    struct Grupo {
        const char *titulo, *sufixo;
        TComboBoolean_QZM **de, **para;
    } grupos[] = {{" DPLA ", "DLPA", &cbSubstituirDLPA, &cbParaDLPA}, {" DMPL ", "DMPL", &cbSubstituirDMPL, &cbParaDMPL},
                  {" Doar ", "Doar", &cbSubstituirDoar, &cbParaDoar},  {" DFC ", "DFC", &cbSubstituirDFC, &cbParaDFC},
                  {" DVA ", "DVA", &cbSubstituirDVA, &cbParaDVA},      {" BRE ", "BRE", &cbSubstituirBRE, &cbParaBRE},
                  {" Lalur ", "Lalur", &cbSubstituirLalur, &cbParaLalur}};
    int i = 0;
    for (const Grupo &gr : grupos) {
        auto *box = new QGroupBox(QString::fromUtf8(gr.titulo), tbFormulasRel);
        auto *bg = new QGridLayout(box);
        *gr.de = new TComboBoolean_QZM(box);
        (*gr.de)->setObjectName(QStringLiteral("cbSubstituir") + QString::fromLatin1(gr.sufixo));
        *gr.para = new TComboBoolean_QZM(box);
        (*gr.para)->setObjectName(QStringLiteral("cbPara") + QString::fromLatin1(gr.sufixo));
        bg->addWidget(rotulo(QStringLiteral("De:"), *gr.de, box), 0, 0);
        bg->addWidget(*gr.de, 0, 1);
        bg->addWidget(rotulo(QStringLiteral("Para:"), *gr.para, box), 1, 0);
        bg->addWidget(*gr.para, 1, 1);
        // Four groups to a line: the sixth, BRE, has i = 5 and lands on row 1, column 1.
        g->addWidget(box, i / 4, i % 4);
        ++i;
    }
}

void TAbasAlteracaoCampos::montaAbaDocumento(const TOpcoesAbasAlteracao &o)
{
    tbDocumento = novaAba(pgAlteracao, QStringLiteral("tbDocumento"), QStringLiteral("Documento"));
    QGridLayout *g = gradeAba(tbDocumento);
    edSubstituirDoc = editTexto(QStringLiteral("edSubstituirDoc"), 15, tbDocumento);
    edPeloDoc = editTexto(QStringLiteral("edPeloDoc"), 15, tbDocumento);
    // Depends on the same option as the box on the complement tab, and is likewise tested for null
    // before being placed.
    if (o.trocaPeloMeio)
        ckTrocarMeioDoc =
            caixa(QStringLiteral("ckTrocarMeioDoc"), QStringLiteral("Trocar pelo meio do documento"), false, tbDocumento);
    g->addWidget(rotulo(QStringLiteral("Substituir documento:"), edSubstituirDoc, tbDocumento), 0, 0);
    g->addWidget(edSubstituirDoc, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo documento:"), edPeloDoc, tbDocumento), 1, 0);
    g->addWidget(edPeloDoc, 1, 1);
    if (ckTrocarMeioDoc)
        g->addWidget(ckTrocarMeioDoc, 2, 1);
    g->setRowStretch(3, 1);
}

void TAbasAlteracaoCampos::montaAbaCentroCusto(const TOpcoesAbasAlteracao &o)
{
    tbCentroCusto = novaAba(pgAlteracao, QStringLiteral("tbCentroCusto"), QStringLiteral("Centro de custo"));
    QGridLayout *g = gradeAba(tbCentroCusto);
    edSubstituirCC = editCodigo(QStringLiteral("edSubstituirCC"), tcCentroPlanoCentroCustosAnalitica, 9,
                                QStringLiteral("bdCODTPCC"), tbCentroCusto);
    edPeloCC = editCodigo(QStringLiteral("edPeloCC"), tcCentroPlanoCentroCustosAnalitica, 9, QStringLiteral("bdCODTPCC"),
                          tbCentroCusto);
    // Puts a hint beside the old cost centre for the screen that asks for it. The text only
    // informs the user; the condition it describes is not applied in this method.
    if (o.infoCentroCusto) {
        imSubstituirCentroCusto = new QLabel(QStringLiteral("(i)"), tbCentroCusto);
        imSubstituirCentroCusto->setObjectName(QStringLiteral("imSubstituirCentroCusto"));
        imSubstituirCentroCusto->setToolTip(
            QStringLiteral("Somente será permitido efetuar a troca global de um lançamento com centro \n"
                           "de custo vazio para um centro de custo a 100%, e poderá aplicar essa \n"
                           "alteração para as opções de \"Todos os lançamentos desta consulta\" ou \n"
                           "\"Lançamentos selecionados\"."));
        g->addWidget(imSubstituirCentroCusto, 0, 2);
    }
    g->addWidget(rotulo(QStringLiteral("Substituir centro de custo:"), edSubstituirCC, tbCentroCusto), 0, 0);
    g->addWidget(edSubstituirCC, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo centro de custo:"), edPeloCC, tbCentroCusto), 1, 0);
    g->addWidget(edPeloCC, 1, 1);
    ckDebitoCC = caixa(QStringLiteral("ckDebitoCC"), QStringLiteral("Débito"), true, tbCentroCusto);
    ckCreditoCC = caixa(QStringLiteral("ckCreditoCC"), QStringLiteral("Crédito"), true, tbCentroCusto);
    lados(g, 2, ckDebitoCC, ckCreditoCC, tbCentroCusto);
    g->setRowStretch(3, 1);
}

// Starts an exchange from the value under the user's cursor. The tab of that field comes to the
// front, the present value goes into the "substituir" side and is locked, and the focus goes to
// the "pelo" side, the one left to type. The field's kind picks the tab, and for sided fields it
// also picks debit or credit.
void TAbasAlteracaoCampos::preencheCampoF4(TWControles prTWControle, const QString &valorF4, const QString &segundo)
{
    // Codes, dates and list numbers use the trimmed text. Lot, complement and document receive
    // valorF4 as it came, so spaces that belong to the stored text are kept.
    const QString valor = valorF4.trimmed();
    const bool dado = !valor.isEmpty();
    auto mostra = [&](QWidget *a, QWidget *foco) {
        // The tab is brought forward before the focus is set, so the focus goes to a control the
        // user can see.
        pgAlteracao->setCurrentWidget(a);
        if (foco && foco->isEnabled())
            foco->setFocus();
    };
    // Inside this method the name hides the lados that lays out the check boxes. This one fixes
    // the side: for a debit field, debit is checked, credit is unchecked and neither can be
    // changed.
    auto lados = [](QCheckBox *deb, QCheckBox *cred, bool debito) {
        deb->setEnabled(false);
        cred->setEnabled(false);
        deb->setChecked(debito);
        cred->setChecked(!debito);
    };
    // Locks the code even when there is no value to put in it. Validar runs in both cases, so the
    // edit is checked against what it now holds.
    auto codigo = [&](TEdit_Codigo_Search_QZM *ed) {
        if (dado)
            ed->SetCodigo(valor);
        ed->setEnabled(false);
        ed->Validar();
    };
    switch (prTWControle) {
    case twcData:
        mostra(tbDatas, edDataNova);
        // A text that is not a date becomes a null QDate, which the edit shows as empty.
        edDataAnterior->SetData(parseDMY(valor).value_or(QDate()));
        edDataAnterior->setEnabled(false);
        break;
    case twcLote:
        mostra(tbLotes, edLoteNova);
        edLoteAnterior->setText(valorF4);
        edLoteAnterior->setEnabled(false);
        break;
    case twcContaDebito:
    case twcContaCredito:
        lados(ckDebito, ckCredito, prTWControle == twcContaDebito);
        mostra(tbContas, edContaNova);
        codigo(edContaAnterior);
        break;
    case twcHistorico:
        mostra(tbHistoricos, edHistoricoNova);
        codigo(edHistoricoAnterior);
        break;
    case twcComplemento:
        mostra(tbComplemento, edCOMPLNovo);
        if (dado) {
            // edCOMPLAnterior may be the memo or the single line, depending on what
            // SelecionaCampos chose, and the two take text through different calls.
            if (auto *m = qobject_cast<QPlainTextEdit *>(edCOMPLAnterior))
                m->setPlainText(valorF4);
            else if (auto *e = qobject_cast<QLineEdit *>(edCOMPLAnterior))
                e->setText(valorF4);
        }
        edCOMPLAnterior->setEnabled(false);
        break;
    case twcTipoFCont:
    case twcContabilizacao: {
        const bool fcont = prTWControle == twcTipoFCont;
        mostra(fcont ? tbTipoFCont : tbContabilizacao, fcont ? cbPeloTipoFCont : cbPeloContabilizacao);
        TComboBox_Padrao_QZM *cb = fcont ? cbSubstituirTipoFCont : cbSubstituirContabilizacao;
        bool ok = false;
        const int n = valor.toInt(&ok);
        // The value is accepted only as an index that exists in this list. With three items, "2"
        // selects the third, while "7", a negative number or an empty text fall back to the first.
        cb->setCurrentIndex(ok && n >= 0 && n < cb->count() ? n : 0);
        cb->setEnabled(false);
        break;
    }
    case twcParticipanteDebito:
    case twcParticipanteCredito:
        lados(ckDebitoPart, ckCreditoParticipante, prTWControle == twcParticipanteDebito);
        mostra(tbParticipantes, edPeloParticipante);
        // For participants the second value is the account. When blank, the account edit keeps its
        // content; when it is not a number, zero is set.
        if (!segundo.trimmed().isEmpty()) {
            bool ok = false;
            const int conta = segundo.trimmed().toInt(&ok);
            edContaParticipante->SetValorInteger(ok ? conta : 0);
        }
        edContaParticipante->Validar();
        edContaParticipante->setEnabled(false);
        codigo(edPartSubstituir);
        break;
    case twcCentroCustoDebito:
    case twcCentroCustoCredito:
        lados(ckDebitoCC, ckCreditoCC, prTWControle == twcCentroCustoDebito);
        mostra(tbCentroCusto, edPeloCC);
        codigo(edSubstituirCC);
        break;
    case twcDocumentos:
        mostra(tbDocumento, edPeloDoc);
        if (dado)
            edSubstituirDoc->setText(valorF4);
        edSubstituirDoc->setEnabled(false);
        break;
    // Controls with no tab of their own change nothing here.
    default: break;
    }
}

// Picks the pair of complement edits that fits the kind of entry: the single lines for template
// entries, the memos for journal entries. It has to run before preencheCampoF4 or limpaAbas, which
// work through the two pointers set here, and again whenever abasPlanilha changes its answer.
void TAbasAlteracaoCampos::SelecionaCampos()
{
    // All four are hidden first, so a pair shown by an earlier call does not stay on screen beside
    // the new one.
    for (QWidget *w : {static_cast<QWidget *>(edCOMPLAnteriorBlob), static_cast<QWidget *>(edCOMPLNovoBlob),
                       static_cast<QWidget *>(edCOMPLAnteriorPadrao), static_cast<QWidget *>(edCOMPLNovoPadrao)})
        w->hide();
    if (abasPlanilha()) {
        edCOMPLAnterior = edCOMPLAnteriorPadrao;
        edCOMPLNovo = edCOMPLNovoPadrao;
    } else {
        edCOMPLAnterior = edCOMPLAnteriorBlob;
        edCOMPLNovo = edCOMPLNovoBlob;
    }
    edCOMPLAnterior->show();
    edCOMPLNovo->show();
}

// Copies between any mix of memo and single line. If either widget is null nothing happens; a
// source of another type counts as empty text and so empties the target.
void TAbasAlteracaoCampos::GetCopiaTexto(QWidget *prDe, QWidget *prPara)
{
    if (!prDe || !prPara)
        return;
    QString texto;
    if (auto *m = qobject_cast<QPlainTextEdit *>(prDe))
        texto = m->toPlainText();
    else if (auto *e = qobject_cast<QLineEdit *>(prDe))
        texto = e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(prPara))
        m->setPlainText(texto);
    else if (auto *e = qobject_cast<QLineEdit *>(prPara))
        e->setText(texto);
}

void TAbasAlteracaoCampos::spCopiaComplementoClick() { GetCopiaTexto(edCOMPLAnterior, edCOMPLNovo); }

// Takes whichever complement edit is in use and gives its text without outer spaces. Null, or a
// widget of another type, gives an empty string, since qobject_cast returns null in both cases.
QString TAbasAlteracaoCampos::textoComplemento(QWidget *edit)
{
    if (auto *m = qobject_cast<QPlainTextEdit *>(edit))
        return m->toPlainText().trimmed();
    if (auto *e = qobject_cast<QLineEdit *>(edit))
        return e->text().trimmed();
    return QString();
}

std::pair<TComboBoolean_QZM *, TComboBoolean_QZM *> TAbasAlteracaoCampos::parFormula(int i) const
{
    const std::pair<TComboBoolean_QZM *, TComboBoolean_QZM *> pares[] = {
        {cbSubstituirDLPA, cbParaDLPA}, {cbSubstituirDMPL, cbParaDMPL}, {cbSubstituirDoar, cbParaDoar},
        {cbSubstituirDFC, cbParaDFC},   {cbSubstituirDVA, cbParaDVA},   {cbSubstituirBRE, cbParaBRE},
        {cbSubstituirLalur, cbParaLalur}};
    // Valid indexes run from 0 (DLPA) to 6 (Lalur). Outside them both pointers of the pair are
    // null, so a caller must stay in range or test them.
    return i >= 0 && i < int(std::size(pares)) ? pares[i] : std::pair<TComboBoolean_QZM *, TComboBoolean_QZM *>{};
}

// Resets contents only. The enabled state of the fields and the debit and credit boxes stay as
// they were, so a value locked by preencheCampoF4 is emptied but remains locked.
void TAbasAlteracaoCampos::limpaAbas()
{
    edDataAnterior->SetData(QDate());
    edDataNova->SetData(QDate());
    for (QLineEdit *ed : std::initializer_list<QLineEdit *>{
             edContaAnterior, edContaNova, edLoteAnterior, edLoteNova, edHistoricoAnterior, edHistoricoNova,
             edSubstituirDoc, edPeloDoc, edSubstituirCC, edPeloCC, edContaParticipante, edPartSubstituir,
             edPeloParticipante, edParticipante})
        ed->clear();
    // Only the complement pair in use is cleared, through the pointers SelecionaCampos set.
    for (QWidget *w : {edCOMPLAnterior, edCOMPLNovo}) {
        if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            m->clear();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
    }
    // The name panels are separate labels, so they are emptied explicitly; otherwise the name of
    // the old code could stay beside an empty edit.
    for (TEdit_Codigo_Search_QZM *ed : {edHistoricoAnterior, edHistoricoNova, edContaAnterior, edContaNova})
        if (ed->PainelDescricao())
            ed->PainelDescricao()->clear();
    // Must match the number of pairs in parFormula: one step more would return null pointers and
    // dereference them.
    for (int i = 0; i < 7; ++i) {
        parFormula(i).first->setCurrentIndex(0);
        parFormula(i).second->setCurrentIndex(0);
    }
    for (QComboBox *cb : std::initializer_list<QComboBox *>{cbSubstituirTipoFCont, cbPeloTipoFCont,
                                                           cbSubstituirContabilizacao, cbPeloContabilizacao})
        cb->setCurrentIndex(0);
}

// Decides whether the participant can be typed by reading the BDPARTICIPANTE field of the new
// account in the master's chart. Without an account or a master edit there is nothing to look up,
// and the participant fields stay as they are.
void TAbasAlteracaoCampos::edContaNovaChange()
{
    TEdit_Codigo_Search_QZM *mestre = abasMestre();
    const int conta = edContaNova->ValorInteger();
    if (conta <= 0 || !mestre)
        return;
    bool participante = false;
    // A lookup that fails is treated like an account without participants: the flag stays false,
    // and the fields below are disabled and emptied instead of the error reaching the user while
    // typing.
    try {
        participante =
            TContasPlanosMGR::GetCampoConta(pgAlteracao, mestre->GetCodigoPlanoContas(), conta, QStringLiteral("BDPARTICIPANTE"))
                .toInt() > 0;
    } catch (const std::exception &) {
    }
    edParticipante->setEnabled(participante);
    lbParticipante->setEnabled(participante);
    pnParticipante->setEnabled(participante);
    // Emptied as well as disabled, so a participant typed for the previous account is not carried
    // over to one that takes none.
    if (!participante)
        edParticipante->clear();
}

void TAbasAlteracaoCampos::edContaNovaExit()
{
    TEdit_Codigo_Search_QZM *mestre = abasMestre();
    // The development and unit fields matter only when the real-estate system is installed, an
    // account is given and the master's company is flagged for it. If one condition fails, both
    // fields keep their present state.
    if (sistemaIncorporadora() && edContaNova->ValorInteger() > 0 && mestre && mestre->GetIncorporadoras()) {
        // Comes before the two Campo calls, so that the flags read belong to the account now in
        // the edit.
        edContaNova->Validar();
        const bool emp = Dialect::toBool(edContaNova->Campo(QStringLiteral("BDCTAEMPREENDIMENTOSIMOB")));
        const bool uni = Dialect::toBool(edContaNova->Campo(QStringLiteral("BDCTAUNIDADEIMOB")));
        // The two flags are independent: an account may ask for the development, the unit, both or
        // neither, and a field that is switched off is also emptied.
        edCodEmpreendimento->setEnabled(emp);
        edCodUnidImob->setEnabled(uni);
        if (!emp)
            edCodEmpreendimento->clear();
        if (!uni)
            edCodUnidImob->clear();
    }
    // Leads the user to the next field the account calls for. The participant comes first: if it
    // and the development are both enabled, the focus goes to the participant. Its state comes
    // from edContaNovaChange, so that has to have run for the current account.
    if (edParticipante->isEnabled())
        edParticipante->setFocus();
    else if (edCodEmpreendimento->isEnabled())
        edCodEmpreendimento->setFocus();
}

} // namespace zorv
