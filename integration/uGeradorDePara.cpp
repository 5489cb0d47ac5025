/*
 * Runs the editing of a column layout for two screens that differ in the TGeradorDeParaTela they
 * pass to the shared base class. SetDAOFactory creates the manager, binds the controls to its
 * fields and hooks the container's events, which drive the rest. On a save, fcGeradorValidateOK
 * refuses while fields lack a column, and fcGeradorBeforePost settles the code and prepares the
 * audit record. AfterApplyUpdates then commits FTransacao, while OnErro rolls it back. FTransacao
 * is filled for new layouts; a change to an existing one leaves it empty.
 */
#include "integration/uGeradorDePara.h"

#include "integration/TZORV_GERADOR_CENTRO_CUSTOMGR.h"
#include "integration/TZORV_GERADOR_PLANO_CONTASMGR.h"
#include "platform/db/KeyService.h"
#include "platform/db/Transaction.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace zorv {

namespace {

// Text made of spaces alone also counts as empty: "  " gives "Vazio", while " A " comes back
// untrimmed.
QString uGeradorDePara_TextoOuVazio(const QString &s) { return s.trimmed().isEmpty() ? QStringLiteral("Vazio") : s; }

} // namespace

TfrGeradorDePara::TfrGeradorDePara(const TGeradorDeParaTela &tela, QWidget *parent)
    : TfrCadastro_Padrao_Planilha_QZM(parent), FTela(tela)
{
    // Drops the "Tfr" prefix: "TfrGeradorPlanoContas" becomes "frGeradorPlanoContas". A class name
    // without a three-letter prefix would lose real letters.
    setObjectName(QStringLiteral("fr") + tela.classe.mid(3));
    setWindowTitle(tela.caption);
    resize(900, 520);
    FInconsistencias = new TInconsistencias_QZM(this);
    fcGerador = FieldsContainer;
    // Has to run before setEditsPlanilha, which receives the edArquivo created in it.
    montaPainelCampos();
    setNumeroColunas(TGeradorDeParaMgr::C_COLUNAS);
    // A new layout takes its code when saved: the columns may be chosen
    // before any code is typed.
    setEditsPlanilha(nullptr, edArquivo);
}

// A reservation still open when the screen is destroyed is rolled back, not committed.
TfrGeradorDePara::~TfrGeradorDePara() { fechaTransacao(false); }

void TfrGeradorDePara::montaPainelCampos()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout(p);
    auto rotulo = [p](const char *nome, const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, p);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(buddy);
        return l;
    };

    edCodGerador = new TEdit_Codigo_Search_ZorvantA(p);
    edCodGerador->setObjectName(QStringLiteral("edCodGerador"));
    // An unknown code starts a layout; an empty one gets its code on saving.
    edCodGerador->SetTypeCodeZorvantA(tcNenhum);
    edCodGerador->SetAceitaRetornoNulo(true);
    edCodGerador->SetDigitos(6);
    edCodGerador->SetSearchClass(FTela.consulta);
    edCodGerador->setFixedWidth(80);
    lbCodGerador = rotulo("lbCodGerador", QStringLiteral("Gerador:"), edCodGerador);

    edModelo = new QLineEdit(p);
    edModelo->setObjectName(QStringLiteral("edModelo"));
    edModelo->setMaxLength(100);
    lbModelo = rotulo("lbModelo", QStringLiteral("Modelo:"), edModelo);

    edLinha_Inicial = new QSpinBox(p);
    edLinha_Inicial->setObjectName(QStringLiteral("edLinha_Inicial"));
    // 0: from the first line.
    edLinha_Inicial->setRange(0, 9999999);
    edLinha_Inicial->setFixedWidth(90);
    lbLinha_Inicial = rotulo("lbLinha_Inicial", QStringLiteral("Linha inicial:"), edLinha_Inicial);

    edDescartar_Linhas = new QSpinBox(p);
    edDescartar_Linhas->setObjectName(QStringLiteral("edDescartar_Linhas"));
    edDescartar_Linhas->setRange(0, 9999999);
    edDescartar_Linhas->setFixedWidth(90);
    lbDescartar_Linhas = rotulo("lbDescartar_Linhas", QStringLiteral("Total de linhas a descartar no final do arquivo:"),
                                edDescartar_Linhas);

    edArquivo = new TEdit_Diretorio_Padrao_QZM(p);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->SetTipo(todAbrirArquivo);
    edArquivo->SetFiltro(QStringLiteral("Arquivos (*.csv *.txt *.xlsx *.xls)"));
    edArquivo->SetTitulo(QStringLiteral("Arquivo de exemplo"));
    edArquivo->setMaxLength(1500);
    // The sample may live on another machine: kept as typed, previewed
    // only when it exists here.
    edArquivo->setValidar(false);
    lbArquivo = rotulo("lbArquivo", QStringLiteral("Arquivo:"), edArquivo);

    g->addWidget(lbCodGerador, 0, 0);
    g->addWidget(edCodGerador, 0, 1, Qt::AlignLeft);
    g->addWidget(lbModelo, 0, 2, Qt::AlignRight);
    g->addWidget(edModelo, 0, 3, 1, 3);
    g->addWidget(lbLinha_Inicial, 1, 0);
    g->addWidget(edLinha_Inicial, 1, 1, Qt::AlignLeft);
    g->addWidget(lbDescartar_Linhas, 1, 2, 1, 3, Qt::AlignRight);
    g->addWidget(edDescartar_Linhas, 1, 5, Qt::AlignLeft);
    g->addWidget(lbArquivo, 2, 0);
    g->addWidget(edArquivo, 2, 1, 1, 5);
    g->setColumnStretch(3, 1);
}

// The grid counts columns from 0 and the manager from 1, so column 0 asks for NomeColuna(1).
QString TfrGeradorDePara::CampoDaColuna(int coluna) const { return TGeradorDeParaMgr::NomeColuna(coluna + 1); }

TDAOFactory *TfrGeradorDePara::SetDAOFactory()
{
    // Kept in a member because the event handlers, FormCreate and the audit all work on this
    // manager.
    FGeradorDAO = FTela.criaMgr(this);
    FGeradorDAO->SetSearch(FTela.consulta);
    FGeradorDAO->SelectVazio();
    setDAOS(FGeradorDAO, nullptr, FGeradorDAO->CamposLayout(), 1);
    TFieldsContainer *f = FieldsContainer;
    f->Add(edCodGerador, QStringLiteral("BDCODGERADOR"), ltInteger, true);
    f->Add(edModelo, QStringLiteral("BDMODELO"), ltString);
    f->Add(edLinha_Inicial, QStringLiteral("BDLINHA_INICIAL"), ltInteger);
    f->Add(edDescartar_Linhas, QStringLiteral("BDDESCARTAR_LINHAS"), ltInteger);
    f->Add(edArquivo, QStringLiteral("BDARQUIVO"), ltString);
    LigaColunasPlanilha();
    f->OnValidateOK = [this](TFieldsContainer &s, bool &inc) { fcGeradorValidateOK(s, inc); };
    f->BeforePost = [this](TFieldsContainer &s, bool &abortar) { fcGeradorBeforePost(s, abortar); };
    f->BeforeDelete = [this](TFieldsContainer &s, bool &recusar) { fcGeradorPodeExcluir(s, recusar); };
    // Commits the reserved code together with the saved layout. After a change to an existing
    // layout there is no transaction and the call does nothing.
    f->AfterApplyUpdates = [this](TFieldsContainer &) { fechaTransacao(true); };
    // The audit record attached by fcGeradorPodeExcluir has served its purpose, and is cleared so
    // that it does not linger on the manager.
    f->AfterDelete = [this](TFieldsContainer &) { FGeradorDAO->LimpaRegistroAuditoria(); };
    // The handler already installed is saved and called at the end of the new one. The rollback
    // comes first, so no reservation stays open while that handler runs, and the audit record of
    // the failed operation is dropped.
    auto mostraErro = f->OnErro;
    f->OnErro = [this, mostraErro](TFieldsContainer &s, const QString &mensagem) {
        fechaTransacao(false);
        FGeradorDAO->LimpaRegistroAuditoria();
        if (mostraErro)
            mostraErro(s, mensagem);
    };
    return FGeradorDAO;
}

void TfrGeradorDePara::FormCreate()
{
    TfrCadastro_Padrao_Planilha_QZM::FormCreate();
    // FGeradorDAO is dereferenced here, so SetDAOFactory must have run by this point; the base's
    // FormCreate is therefore called first.
    FLogEvent.SetTabela(FGeradorDAO->TableName());
    FLogEvent.setNomeTela(objectName());
}

void TfrGeradorDePara::FormShow()
{
    TfrCadastro_Padrao_Planilha_QZM::FormShow();
    edCodGerador->setFocus(Qt::OtherFocusReason);
    // Opened from the search screen on a layout: [manager, its code].
    const TListaObj &params = ListaObj();
    // Parameters of other types are skipped, so the code's position in the list does not matter.
    // The text must be a whole number above zero: "15" loads layout 15, while "", "0" or "abc"
    // leave the screen as it is. If several qualify, the last one loaded stays.
    for (int i = 0; i < params.Count(); ++i)
        if (auto *chave = params.As<TString_Padrao_QZM>(i)) {
            bool ok = false;
            const int codigo = chave->GetValor().toInt(&ok);
            if (ok && codigo > 0) {
                edCodGerador->SetValorInteger(codigo);
                FieldsContainer->FindKeyLoadFields();
            }
        }
}

void TfrGeradorDePara::fcGeradorValidateOK(TFieldsContainer &container, bool &inconsistente)
{
    // A refusal leaves the focus on the grid (see below), the next try as usual.
    container.SetCanFocusFirstEdit(true);
    FInconsistencias->Clear();
    const QStringList oferecidos = CamposOferecidos();
    // A field that CamposOferecidos still returns is taken to have no column yet. The loop does
    // not stop at the first one: two missing fields give two warnings in a single list.
    for (const QString &campo : FGeradorDAO->CamposLayout()) {
        if (campo == TGeradorDeParaMgr::CampoLimpar() || campo == QLatin1String("Apelido"))
            continue;
        if (oferecidos.contains(campo))
            FInconsistencias->Add_Atencao(QStringLiteral("Favor informar a coluna com o ") + campo + QLatin1Char('.'),
                                          grGridCad);
    }
    if (FInconsistencias->Count() > 0) {
        // Keeps the container from moving the focus to its first edit, since the missing columns
        // are chosen on the grid.
        container.SetCanFocusFirstEdit(false);
        grGridCad->setFocus(Qt::OtherFocusReason);
        inconsistente = true;
        FInconsistencias->Execute();
    }
}

// Settles the code of a new layout and attaches the audit record, for new and existing layouts
// alike. It leaves the abort flag untouched, so it stops a save only by throwing.
void TfrGeradorDePara::fcGeradorBeforePost(TFieldsContainer &, bool &)
{
    const bool novo = FGeradorDAO->GetState() == sdInsertDAO;
    if (novo) {
        // The code is reserved in a transaction the save joins: a failed
        // save takes the reservation back with it.
        fechaTransacao(false);
        // At most one reservation is open at a time: one left by an earlier attempt has just been
        // rolled back. The key must be drawn on the manager's own connection, or the save would
        // not share the transaction.
        Connection &c = FGeradorDAO->GetConnection();
        FTransacao = std::make_unique<Transaction>(c);
        const int digitado = int(FGeradorDAO->FN("BDCODGERADOR").AsInteger());
        // Zero or less means that no code was typed. With 0, novaChave supplies the code, say 42,
        // and both the field and the edit get 42; with 500 typed, 500 is kept and the key service
        // is told to stay above it.
        if (digitado <= 0) {
            const int codigo = FTela.novaChave(c);
            FGeradorDAO->FN("BDCODGERADOR").SetAsInteger(codigo);
            edCodGerador->SetValorInteger(codigo);
        } else {
            // A code typed by hand is never handed out by the server later.
            KeyService::ensureAbove(c, 0, FGeradorDAO->Tabelas().tipoChave, digitado);
        }
    }
    // 0 marks an insertion, 1 a change and, in fcGeradorPodeExcluir, 2 a deletion. This has to
    // follow the code assignment, because the audit text reads BDCODGERADOR.
    gravarLog(novo ? 0 : 1);
}

void TfrGeradorDePara::fcGeradorPodeExcluir(TFieldsContainer &, bool &recusar)
{
    FInconsistencias->Clear();
    const int codigo = int(FGeradorDAO->FN("BDCODGERADOR").AsInteger());
    // One warning per preparation that uses the layout: if preparation 3 of plan 10 does, the list
    // names plan 10, preparation 3, and the deletion is refused.
    for (const auto &[plano, preparacao] : FGeradorDAO->PreparacoesQueUsam(codigo))
        FInconsistencias->Add_Atencao(
            QStringLiteral("Este registro está sendo utilizado pela Preparação de/para plano de contas. Plano ") +
            QString::number(plano) + QStringLiteral(" preparação ") + QString::number(preparacao));
    if (FInconsistencias->Count() > 0) {
        recusar = true;
        FInconsistencias->Execute();
        return;
    }
    // Reached when nothing uses the layout, so a refused deletion attaches no audit record.
    gravarLog(2);
}

void TfrGeradorDePara::fechaTransacao(bool gravar)
{
    // Ownership moves to a local first, which leaves FTransacao empty even if the commit throws. A
    // second call finds nothing and returns, so callers need not check whether a transaction is
    // open.
    std::unique_ptr<Transaction> t = std::move(FTransacao);
    if (!t)
        return;
    if (gravar)
        t->commit();
    else
        t->rollback();
}

void TfrGeradorDePara::gravarLog(int tipo)
{
    // FLogEvent is a member reused by every operation, so it is reinitialised before new lines are
    // added. The code comes from the manager's field, the other values from the controls as they
    // stand on screen.
    FLogEvent.InicializaVariaveis();
    FLogEvent.SetTipoAcao(tipo);
    FLogEvent.AddAcao(QStringLiteral("Gerador: ") + QString::number(FGeradorDAO->FN("BDCODGERADOR").AsInteger()));
    FLogEvent.AddAcao(QStringLiteral("Modelo: ") + uGeradorDePara_TextoOuVazio(edModelo->text()));
    FLogEvent.AddAcao(QStringLiteral("Linha inicial: ") + QString::number(edLinha_Inicial->value()));
    FLogEvent.AddAcao(QStringLiteral("Total de linhas a descartar no final do arquivo: ") +
                      QString::number(edDescartar_Linhas->value()));
    FLogEvent.AddAcao(QStringLiteral("Arquivo: ") + uGeradorDePara_TextoOuVazio(edArquivo->text()));
    // Columns with no field assigned are left out: with three columns assigned, three lines are
    // added.
    for (int c = 0; c < NumeroColunas(); ++c) {
        const QString campo = CampoDaColunaAtribuido(c);
        if (!campo.isEmpty())
            FLogEvent.AddAcao(QStringLiteral("Coluna ") + LetrasColunaPlanilha(c) + QStringLiteral(": ") + campo);
    }
    // The record is handed to the manager and not written here, which lets the error path withdraw
    // it with LimpaRegistroAuditoria.
    FGeradorDAO->SetRegistroAuditoria(FLogEvent);
}

// --- the two screens ---------------------------------------------------------------------------------

TfrGeradorPlanoContas::TfrGeradorPlanoContas(QWidget *parent)
    : TfrGeradorDePara({QStringLiteral("TfrGeradorPlanoContas"), QStringLiteral("Gerador do plano de contas"),
                        QStringLiteral("TfrConsultaGeradorPlanoContas"),
                        [](QObject *o) -> TGeradorDeParaMgr * { return TZORV_GERADOR_PLANO_CONTASMGR::CreateMgr(o, true); },
                        [](Connection &c) { return TZORV_GERADOR_PLANO_CONTASMGR::GetChaveServidor(c); }},
                       parent)
{
}

// The braces fill TGeradorDeParaTela by position: class, caption, search class, manager factory,
// key source. The first three are all strings, so swapping them would still compile. Factory and
// key source must name the same manager class, or codes would be drawn for the wrong one.
TfrGeradorCentroCusto::TfrGeradorCentroCusto(QWidget *parent)
    : TfrGeradorDePara({QStringLiteral("TfrGeradorCentroCusto"), QStringLiteral("Gerador de centro de custo"),
                        QStringLiteral("TfrConsultaGeradorCentroCusto"),
                        [](QObject *o) -> TGeradorDeParaMgr * { return TZORV_GERADOR_CENTRO_CUSTOMGR::CreateMgr(o, true); },
                        [](Connection &c) { return TZORV_GERADOR_CENTRO_CUSTOMGR::GetChaveServidor(c); }},
                       parent)
{
}

// Each screen has its own pair of registration functions, so one can be registered without the
// other.
void uGeradorPlanoContas_Initialization()
{
    RegisterClass<TfrGeradorPlanoContas>(QStringLiteral("TfrGeradorPlanoContas"));
}

void uGeradorPlanoContas_Finalization() { UnRegisterClass(QStringLiteral("TfrGeradorPlanoContas")); }

void uGeradorCentroCusto_Initialization()
{
    RegisterClass<TfrGeradorCentroCusto>(QStringLiteral("TfrGeradorCentroCusto"));
}

void uGeradorCentroCusto_Finalization() { UnRegisterClass(QStringLiteral("TfrGeradorCentroCusto")); }

} // namespace zorv
