#include "integration/uPreparacaoDePara.h"

#include "integration/IntegracaoDeParaCentroCusto.h"
#include "integration/IntegracaoDeParaPlanoContas.h"
#include "integration/TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"


#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

QString uPrepDePara_TextoOuVazio(const QString &texto)
{
    return texto.trimmed().isEmpty() ? QStringLiteral("Vazio") : texto;
}

QString uPrepDePara_CodigoOuVazio(const TEdit_Codigo_Search_QZM *ed)
{
    return ed->ValorInteger() > 0 ? QString::number(ed->ValorInteger()) : QStringLiteral("Vazio");
}

} // namespace

const TPreparacaoDeParaTipo &TPreparacaoDeParaTipo::PlanoContas()
{
    static const TPreparacaoDeParaTipo t{false,
                                         QStringLiteral("TfrPreparacaoDeParaPlanocontas"),
                                         QStringLiteral("TfrConsultaPreparacaoDeParaPlanoContas"),
                                         QStringLiteral("Preparação de/para planos de contas"),
                                         QStringLiteral("Consulta preparação de/para plano de conta"),
                                         QStringLiteral("edCODPLAPADRAO"),
                                         QStringLiteral("Plano de contas:"),
                                         tcPlanoContas,
                                         tcPreparacaoPlanoContas,
                                         QStringLiteral("edCODPLAPRISMO"),
                                         QStringLiteral("Plano de contas (Prismo)"),
                                         QStringLiteral("TPLA"),
                                         QStringLiteral("Exemplo: C:\\QZM\\ZORV\\PLANOS"),
                                         tcGeradorPlanocontas,
                                         TZORV_INT_PREPARACAO_PLANO_CONTASMGR::Tabela()};
    return t;
}

const TPreparacaoDeParaTipo &TPreparacaoDeParaTipo::CentroCusto()
{
    static const TPreparacaoDeParaTipo t{true,
                                         QStringLiteral("TfrPreparacaoDeParaCentroCusto"),
                                         QStringLiteral("TfrConsultaPreparacaoDeParaCentroCusto"),
                                         QStringLiteral("Preparação de/para centro de custo"),
                                         QStringLiteral("Consulta preparação de/para centro de custo"),
                                         QStringLiteral("edCODCENTRO"),
                                         QStringLiteral("Plano de centro de custo:"),
                                         tcPlanoCentroCustos,
                                         tcPreparacaoCentroCusto,
                                         QStringLiteral("edCODCCPRISMO"),
                                         QStringLiteral("Plano de cc (Prismo)"),
                                         QStringLiteral("TPCC"),
                                         QStringLiteral("Exemplo: C:\\QZM\\ZORV\\CENTROS"),
                                         tcGeradorCentroCusto,
                                         TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::Tabela()};
    return t;
}

// --- register screen ----------------------------------------------------------------

TfrPreparacaoDeParaBase::TfrPreparacaoDeParaBase(const TPreparacaoDeParaTipo &tipo, QWidget *parent)
    : TfrDigitacao_Padrao_QZM(parent), m_tipo(tipo)
{
    setObjectName(QStringLiteral("fr") + tipo.classe.mid(3));
    setWindowTitle(tipo.caption);
    resize(720, 420);
    FInconsistencias = new TInconsistencias_QZM(this);
    fcCadastro = FieldsContainer;
    montaTela();
}

TfrPreparacaoDeParaBase::~TfrPreparacaoDeParaBase() = default;

QString TfrPreparacaoDeParaBase::getMsgConfirmacaoProcesso()
{
    return QStringLiteral("Deseja realizar a preparação de/para plano de contas?");
}

void TfrPreparacaoDeParaBase::montaTela()
{
    QWidget *p = pnCadastro_Padrao;
    auto *layout = new QVBoxLayout(p);
    layout->setContentsMargins(16, 14, 16, 14);
    auto *grade = new QGridLayout;
    layout->addLayout(grade);

    auto codigo = [](QWidget *pai, const QString &nome, TTipoCodigo kind, int digitos) {
        auto *ed = new TEdit_Codigo_Search_ZorvantA(pai);
        ed->setObjectName(nome);
        ed->SetTypeCodeZorvantA(kind);
        ed->SetDigitos(digitos);
        ed->SetAceitaRetornoNulo(true);
        ed->setFixedWidth(80);
        return ed;
    };
    auto rotulo = [](QWidget *pai, const QString &nome, const QString &texto, QWidget *buddy) {
        auto *lb = new QLabel(texto, pai);
        lb->setObjectName(nome);
        lb->setBuddy(buddy);
        return lb;
    };

    edMestre = codigo(p, m_tipo.edMestre, m_tipo.tipoMestre, 6);
    pnNomMestre = novoPainelNome(p, "pnNomMestre");
    edMestre->SetPainelDescricao(pnNomMestre);
    lbMestre = rotulo(p, QStringLiteral("lb") + m_tipo.edMestre.mid(2), m_tipo.lbMestre, edMestre);
    edCODPREP = codigo(p, QStringLiteral("edCODPREP"), m_tipo.tipoPreparacao, 6);
    edCODPREP->SetEditMaster(edMestre);
    // A new number comes from the server on saving.
    edCODPREP->SetAceitaNaoCadastrado(true);
    lbCODPREP = rotulo(p, QStringLiteral("lbCODPREP"), QStringLiteral("Código:"), edCODPREP);
    edDescricao = new TEdit_String_Padrao(p);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(100);
    lbDescricao = rotulo(p, QStringLiteral("lbDescricao"), QStringLiteral("Descrição:"), edDescricao);
    connect(edDescricao, &TEdit_String_Padrao::OnEnter, this, [this](TExitKind) { edDescricaoEnter(); });
    grade->addWidget(lbMestre, 0, 0);
    grade->addWidget(edMestre, 0, 1);
    grade->addWidget(pnNomMestre, 0, 2);
    grade->addWidget(lbCODPREP, 1, 0);
    grade->addWidget(edCODPREP, 1, 1);
    grade->addWidget(lbDescricao, 2, 0);
    grade->addWidget(edDescricao, 2, 1, 1, 2);
    grade->setColumnStretch(2, 1);

    // Older line.
    ckSistemaPrismo = new QCheckBox(QStringLiteral("Sistemas Prismo"), p);
    ckSistemaPrismo->setObjectName(QStringLiteral("ckSistemaPrismo"));
    layout->addWidget(ckSistemaPrismo, 0, Qt::AlignLeft);
    gbSistemasPrismo = new QGroupBox(p);
    gbSistemasPrismo->setObjectName(QStringLiteral("gbSistemasPrismo"));
    auto *gp = new QGridLayout(gbSistemasPrismo);
    edPrismo = codigo(gbSistemasPrismo, m_tipo.edPrismo, tcNenhum, 6);
    lbPrismo = rotulo(gbSistemasPrismo, QStringLiteral("lb") + m_tipo.edPrismo.mid(2), m_tipo.lbPrismo + u':', edPrismo);
    edCAMINHO = new TEdit_Diretorio_Padrao_QZM(gbSistemasPrismo);
    edCAMINHO->setObjectName(QStringLiteral("edCAMINHO"));
    edCAMINHO->SetTipo(todAbrirPasta);
    // Checked on saving, component by component in any case, as the older
    // line's folders are typed (the edit's own check would want the exact case).
    edCAMINHO->setValidar(false);
    edCAMINHO->setMaxLength(1500);
    edCAMINHO->setToolTip(m_tipo.balaoCaminho);
    lbCAMINHO = rotulo(gbSistemasPrismo, QStringLiteral("lbCAMINHO"), QStringLiteral("Caminho sistema (Prismo):"), edCAMINHO);
    gp->addWidget(lbPrismo, 0, 0);
    gp->addWidget(edPrismo, 0, 1, Qt::AlignLeft);
    gp->addWidget(lbCAMINHO, 1, 0);
    gp->addWidget(edCAMINHO, 1, 1);
    gp->setColumnStretch(1, 1);
    layout->addWidget(gbSistemasPrismo);

    // Other systems.
    ckOutrosSistemas = new QCheckBox(QStringLiteral("Outros sistemas"), p);
    ckOutrosSistemas->setObjectName(QStringLiteral("ckOutrosSistemas"));
    layout->addWidget(ckOutrosSistemas, 0, Qt::AlignLeft);
    gbOutrosSistemas = new QGroupBox(p);
    gbOutrosSistemas->setObjectName(QStringLiteral("gbOutrosSistemas"));
    auto *go = new QGridLayout(gbOutrosSistemas);
    edCODGERADOR = codigo(gbOutrosSistemas, QStringLiteral("edCODGERADOR"), m_tipo.tipoGerador, 6);
    pnNomGerador = novoPainelNome(gbOutrosSistemas, "pnNomGerador");
    edCODGERADOR->SetPainelDescricao(pnNomGerador);
    lbCODGERADOR = rotulo(gbOutrosSistemas, QStringLiteral("lbCODGERADOR"), QStringLiteral("Gerador:"), edCODGERADOR);
    edCODGERADOR->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *achado, bool &) {
        edCODGERADORAfterSearch(achado);
    };
    edArquivo = new TEdit_Diretorio_Padrao_QZM(gbOutrosSistemas);
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->SetTipo(todAbrirArquivo);
    edArquivo->SetFiltro(QStringLiteral("*.xlsx;;*.xls"));
    edArquivo->setMaxLength(1500);
    lbArquivo = rotulo(gbOutrosSistemas, QStringLiteral("lbArquivo"), QStringLiteral("Arquivo:"), edArquivo);
    go->addWidget(lbCODGERADOR, 0, 0);
    go->addWidget(edCODGERADOR, 0, 1);
    go->addWidget(pnNomGerador, 0, 2);
    go->addWidget(lbArquivo, 1, 0);
    go->addWidget(edArquivo, 1, 1, 1, 2);
    go->setColumnStretch(2, 1);
    layout->addWidget(gbOutrosSistemas);
    layout->addStretch(1);

    connect(ckSistemaPrismo, &QCheckBox::clicked, this, [this] { ckSistemaPrismoClick(); });
    connect(ckOutrosSistemas, &QCheckBox::clicked, this, [this] { ckOutrosSistemasClick(); });
}

TDAOFactory *TfrPreparacaoDeParaBase::SetDAOFactory()
{
    if (m_tipo.centroCusto)
        FDAOPreparacao = TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::CreateMgr(this, true);
    else
        FDAOPreparacao = TZORV_INT_PREPARACAO_PLANO_CONTASMGR::CreateMgr(this, true);
    FDAOPreparacao->SetSearch(m_tipo.classeConsulta);
    FDAOPreparacao->SetFieldsContainer(FieldsContainer);
    TFieldsContainer *f = FieldsContainer;
    // The number comes from the server, never from MAX + 1.
    f->SetGeraNovoCodigo(false);
    f->Add(edMestre, ltInteger, true);
    f->Add(edCODPREP, ltInteger, true);
    f->Add(edDescricao, ltString);
    f->Add(edPrismo, QStringLiteral("BDCODPLAPRISMO"), ltInteger);
    f->Add(edCAMINHO, ltString);
    f->Add(edCODGERADOR, ltInteger);
    f->Add(edArquivo, QStringLiteral("BDARQUIVOGER"), ltString);
    f->BeforeLoadFields = [this](TFieldsContainer &) { fcCadastroBeforeLoadFields(); };
    f->AfterLoadFields = [this](TFieldsContainer &) {
        for (TEdit_Codigo_Search_ZorvantA *ed : {edMestre, edCODGERADOR})
            if (!ed->IsBlank())
                ed->Validar();
    };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { inconsistente = !fcCadastroValidateOK(); };
    f->BeforePost = [this](TFieldsContainer &, bool &abortar) { fcCadastroBeforePost(abortar); };
    f->AfterPostClick = [this](TFieldsContainer &) { fcCadastroAfterPostClick(); };
    f->BeforeDelete = [this](TFieldsContainer &, bool &) { fcCadastroBeforeDelete(); };
    f->AfterDelete = [this](TFieldsContainer &) { fcCadastroAfterDelete(); };
    return FDAOPreparacao;
}

void TfrPreparacaoDeParaBase::FormCreate()
{
    TfrDigitacao_Padrao_QZM::FormCreate();
    FLogEvent.SetTabela(m_tipo.tabela);
    FLogEvent.setNomeTela(objectName());
}

void TfrPreparacaoDeParaBase::FormShow()
{
    TfrDigitacao_Padrao_QZM::FormShow();
    ajustaLastEdit();
    edMestre->setFocus(Qt::OtherFocusReason);
}

void TfrPreparacaoDeParaBase::limpaGrupo(QGroupBox *grupo)
{
    for (QLineEdit *ed : grupo->findChildren<QLineEdit *>())
        ed->clear();
    for (QLabel *painel : grupo->findChildren<QLabel *>())
        if (painel->objectName().startsWith(QLatin1String("pn")))
            painel->clear();
    grupo->setEnabled(false);
}

void TfrPreparacaoDeParaBase::edCODGERADORAfterSearch(TDAOFactory *achado)
{
    // The layout's sample file, unless a file was already typed.
    if (achado && edArquivo->text().trimmed().isEmpty())
        edArquivo->setText(achado->FN("BDARQUIVO").AsString());
}

void TfrPreparacaoDeParaBase::ajustaLastEdit()
{
    if (ckSistemaPrismo->isChecked())
        FieldsContainer->setLastEdit(edCAMINHO);
    else if (ckOutrosSistemas->isChecked())
        FieldsContainer->setLastEdit(edArquivo);
    else
        FieldsContainer->setLastEdit(ckOutrosSistemas);
}

void TfrPreparacaoDeParaBase::ckSistemaPrismoClick()
{
    if (ckSistemaPrismo->isEnabled()) {
        ckOutrosSistemas->setEnabled(!ckSistemaPrismo->isChecked());
        ckOutrosSistemas->setChecked(false);
    }
    limpaGrupo(gbOutrosSistemas);
    gbSistemasPrismo->setEnabled(ckSistemaPrismo->isChecked());
    ajustaLastEdit();
}

void TfrPreparacaoDeParaBase::ckOutrosSistemasClick()
{
    if (ckOutrosSistemas->isEnabled()) {
        ckSistemaPrismo->setEnabled(!ckOutrosSistemas->isChecked());
        ckSistemaPrismo->setChecked(false);
    }
    limpaGrupo(gbSistemasPrismo);
    gbOutrosSistemas->setEnabled(ckOutrosSistemas->isChecked());
    ajustaLastEdit();
}

void TfrPreparacaoDeParaBase::edDescricaoEnter()
{
    const bool inserindo = FDAOPreparacao->GetState() == sdInsertDAO;
    edDescricao->setReadOnly(!inserindo);
    if (!inserindo)
        return;
    // A new header whose source was not chosen yet: both choices open.
    if (GetLimpaCampos() && !ckSistemaPrismo->isChecked() && !ckOutrosSistemas->isChecked()) {
        for (QCheckBox *ck : {ckSistemaPrismo, ckOutrosSistemas}) {
            ck->setEnabled(true);
            ck->setChecked(false);
        }
        limpaGrupo(gbSistemasPrismo);
        limpaGrupo(gbOutrosSistemas);
    } else {
        ckSistemaPrismo->setEnabled(!ckOutrosSistemas->isChecked());
        ckOutrosSistemas->setEnabled(!ckSistemaPrismo->isChecked());
        gbSistemasPrismo->setEnabled(ckSistemaPrismo->isChecked());
        gbOutrosSistemas->setEnabled(ckOutrosSistemas->isChecked());
    }
    ajustaLastEdit();
}

void TfrPreparacaoDeParaBase::fcCadastroBeforeLoadFields()
{
    const Field sistema = FDAOPreparacao->FN("BDSISTEMA");
    const int valor = sistema.IsNull() ? -1 : int(sistema.AsInteger());
    if (valor == 0 || valor == 1) {
        // A stored header's source cannot be changed.
        ckSistemaPrismo->setChecked(valor == 0);
        ckOutrosSistemas->setChecked(valor == 1);
        for (QWidget *w : {static_cast<QWidget *>(ckSistemaPrismo), static_cast<QWidget *>(ckOutrosSistemas),
                           static_cast<QWidget *>(gbSistemasPrismo), static_cast<QWidget *>(gbOutrosSistemas)})
            w->setEnabled(false);
    } else {
        gbSistemasPrismo->setEnabled(true);
        gbOutrosSistemas->setEnabled(true);
    }
    ajustaLastEdit();
}

bool TfrPreparacaoDeParaBase::fcCadastroValidateOK()
{
    FInconsistencias->Clear();
    const QString nomePrismo = m_tipo.lbPrismo;
    if (ckSistemaPrismo->isChecked()) {
        const QString caminho = edCAMINHO->text().trimmed();
        if (edPrismo->ValorInteger() <= 0)
            FInconsistencias->Add_Atencao(nomePrismo + QStringLiteral(" não informado."), edPrismo);
        if (caminho.isEmpty())
            FInconsistencias->Add_Atencao(QStringLiteral("Caminho sistema (Prismo) não informado."), edCAMINHO);
        if (edPrismo->ValorInteger() > 0 && !caminho.isEmpty()
            && !TTabelaLinhaAntiga::ExisteTabela(
                caminho, m_tipo.prefixoTabela + QStringLiteral("%1").arg(edPrismo->ValorInteger(), 4, 10, QLatin1Char('0'))))
            FInconsistencias->Add_Atencao(
                nomePrismo + QStringLiteral(" não encontrado no Caminho sistema (Prismo) informado."), edCAMINHO);
    } else if (ckOutrosSistemas->isChecked()) {
        if (edCODGERADOR->ValorInteger() <= 0)
            FInconsistencias->Add_Atencao(QStringLiteral("Código do gerador não informado."), edCODGERADOR);
        if (edArquivo->text().trimmed().isEmpty())
            FInconsistencias->Add_Atencao(QStringLiteral("Arquivo não informado."), edArquivo);
    } else {
        FInconsistencias->Add_Atencao(QStringLiteral("Sistema não informado."), ckSistemaPrismo);
    }
    if (FInconsistencias->Count() == 0)
        return true;
    FInconsistencias->Execute();
    // After the container has put the focus where it puts it on a refusal.
    QTimer::singleShot(0, edDescricao, [e = edDescricao] { e->setFocus(Qt::OtherFocusReason); });
    return false;
}

void TfrPreparacaoDeParaBase::fcCadastroBeforePost(bool &abortar)
{
    Q_UNUSED(abortar);
    FDAOPreparacao->SetLogAutomatico(false);
    const bool inserindo = FDAOPreparacao->GetState() == sdInsertDAO;
    if (inserindo) {
        // The cost-centre header is also logged by its manager.
        if (m_tipo.centroCusto)
            FDAOPreparacao->SetLogAutomatico(true);
        const int plano = edMestre->ValorInteger();
        const int numero =
            m_tipo.centroCusto
                ? static_cast<TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR *>(FDAOPreparacao)->GetChaveServidor(plano, 1)
                : static_cast<TZORV_INT_PREPARACAO_PLANO_CONTASMGR *>(FDAOPreparacao)->GetChaveServidor(plano, 1);
        FDAOPreparacao->FN("BDCODPREP").SetAsInteger(numero);
        if (ckSistemaPrismo->isChecked())
            FDAOPreparacao->FN("BDSISTEMA").SetAsInteger(0);
        else if (ckOutrosSistemas->isChecked())
            FDAOPreparacao->FN("BDSISTEMA").SetAsInteger(1);
    }
    FCodPreparacao = int(FDAOPreparacao->FN("BDCODPREP").AsInteger());
    fcCadastroAfterPost();
}

void TfrPreparacaoDeParaBase::fcCadastroAfterPost()
{
    const bool inserindo = FDAOPreparacao->GetState() == sdInsertDAO;
    // Asked before the header is written, so that its audit record (which
    // carries the answer) goes in with it.
    FConfirmacao = DlgConfSimNao(getMsgConfirmacaoProcesso());
    if (inserindo)
        GravarLog(0);
    else if (FConfirmacao == mrYes)
        GravarLog(4);
    else
        FDAOPreparacao->LimpaRegistroAuditoria();
}

void TfrPreparacaoDeParaBase::fcCadastroAfterPostClick()
{
    // A header saved without changes wrote no row, so its record is still
    // pending.
    FDAOPreparacao->GravaRegistroPendente();
    if (FConfirmacao != mrYes)
        return;
    const Field sistema = FDAOPreparacao->FN("BDSISTEMA");
    FTipoIntegracao = !sistema.IsNull() && sistema.AsInteger() == 1 ? tiGerador : tiPrismo;
    if (edCODPREP->IsBlank() && FCodPreparacao > 0)
        edCODPREP->SetValorInteger(FCodPreparacao);
    IniciaIntegracao();
}

void TfrPreparacaoDeParaBase::fcCadastroBeforeDelete()
{
    FDAOPreparacao->SetLogAutomatico(false);
    GravarLog(2);
}

void TfrPreparacaoDeParaBase::fcCadastroAfterDelete()
{
    // The deletion's commit carries the record; one still pending was not
    // written with it.
    FDAOPreparacao->GravaRegistroPendente();
}

void TfrPreparacaoDeParaBase::GravarLog(int acao)
{
    FLogEvent.InicializaVariaveis();
    FLogEvent.SetTipoAcao(acao);
    FLogEvent.AddAcao(m_tipo.lbMestre + u' ' + QString::number(edMestre->ValorInteger()));
    const int numero = edCODPREP->ValorInteger() > 0 ? edCODPREP->ValorInteger() : FCodPreparacao;
    FLogEvent.AddAcao(QStringLiteral("Código: ") + QString::number(numero));
    FLogEvent.AddAcao(QStringLiteral("Descrição: ") + edDescricao->text());
    FLogEvent.AddAcao(QStringLiteral("Sistemas Prismo: ") + BoolToStrQZM(ckSistemaPrismo->isChecked()));
    FLogEvent.AddAcao(m_tipo.lbPrismo + QStringLiteral(": ") + uPrepDePara_CodigoOuVazio(edPrismo));
    FLogEvent.AddAcao(QStringLiteral("Caminho sistema (Prismo): ") + uPrepDePara_TextoOuVazio(edCAMINHO->text()));
    FLogEvent.AddAcao(QStringLiteral("Outros sistemas: ") + BoolToStrQZM(ckOutrosSistemas->isChecked()));
    FLogEvent.AddAcao(QStringLiteral("Gerador: ") + uPrepDePara_CodigoOuVazio(edCODGERADOR));
    FLogEvent.AddAcao(QStringLiteral("Arquivo: ") + uPrepDePara_TextoOuVazio(edArquivo->text()));
    if (acao != 2)
        FLogEvent.AddAcao(getMsgConfirmacaoProcesso() + QStringLiteral(": ")
                          + (FConfirmacao == mrYes ? QStringLiteral("Sim") : QStringLiteral("Não")));
    FDAOPreparacao->SetRegistroAuditoria(FLogEvent);
}

TfrPreparacaoDeParaPlanocontas::TfrPreparacaoDeParaPlanocontas(QWidget *parent)
    : TfrPreparacaoDeParaBase(TPreparacaoDeParaTipo::PlanoContas(), parent)
{
    edCODPLAPADRAO = edMestre;
    edCODPLAPRISMO = edPrismo;
}

void TfrPreparacaoDeParaPlanocontas::IniciaIntegracao()
{
    if (FIntegracao)
        FIntegracao->deleteLater();
    auto *integracao = new TIntegracaoDeParaPlanoContasMgr(this);
    FIntegracao = integracao;
    integracao->Inicializa();
    integracao->SetOwner(this);
    integracao->setPlaPadrao(edCODPLAPADRAO);
    integracao->setPreparacao(edCODPREP);
    integracao->setPlaPrismo(edCODPLAPRISMO);
    integracao->setCaminho(edCAMINHO);
    integracao->setGerador(edCODGERADOR);
    integracao->SetArquivo(edArquivo);
    integracao->setTipo(FTipoIntegracao);
    integracao->SetAbreVinculo(FAbreVinculo);
    integracao->Execute();
}

TfrPreparacaoDeParaCentroCusto::TfrPreparacaoDeParaCentroCusto(QWidget *parent)
    : TfrPreparacaoDeParaBase(TPreparacaoDeParaTipo::CentroCusto(), parent)
{
    edCODCENTRO = edMestre;
    edCODCCPRISMO = edPrismo;
}

void TfrPreparacaoDeParaCentroCusto::IniciaIntegracao()
{
    if (FIntegracao)
        FIntegracao->deleteLater();
    auto *integracao = new TIntegracaoDeParaCentroCustoMgr(this);
    FIntegracao = integracao;
    integracao->Inicializa();
    integracao->SetOwner(this);
    integracao->FedCentroCusto = edCODCENTRO;
    integracao->FedPreparacao = edCODPREP;
    integracao->FedCCPrismo = edCODCCPRISMO;
    integracao->FedCaminho = edCAMINHO;
    integracao->FedGerador = edCODGERADOR;
    integracao->FedArquivo = edArquivo;
    integracao->FTipo = FTipoIntegracao;
    integracao->SetAbreVinculo(FAbreVinculo);
    integracao->Execute();
}

// --- query screens --------------------------------------------------------------------

TfrConsultaPreparacaoDeParaBase::TfrConsultaPreparacaoDeParaBase(const TPreparacaoDeParaTipo &tipo, QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent), m_tipo(tipo)
{
    setObjectName(QStringLiteral("fr") + tipo.classeConsulta.mid(3));
    setWindowTitle(tipo.captionConsulta);
}

TfrConsultaPreparacaoDeParaBase::~TfrConsultaPreparacaoDeParaBase() = default;

TDAOFactory *TfrConsultaPreparacaoDeParaBase::SetDAOFactory()
{
    TZORV_INT_PREPARACAO_DEPARAMGR *mgr = nullptr;
    if (m_tipo.centroCusto)
        mgr = TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::CreateMgr(this, false);
    else
        mgr = TZORV_INT_PREPARACAO_PLANO_CONTASMGR::CreateMgr(this, false);
    mgr->SetSearch(m_tipo.classe);
    // The chart (plan): the register screen that opened the query, else the
    // master of the code edit it searches for.
    m_plano = 0;
    m_nome.clear();
    bool achou = false;
    for (QObject *o = parent(); o; o = o->parent()) {
        if (auto *tela = qobject_cast<TfrPreparacaoDeParaBase *>(o); tela && tela->Tipo().centroCusto == m_tipo.centroCusto) {
            m_plano = tela->edMestre->ValorInteger();
            m_nome = tela->pnNomMestre->text();
            achou = true;
            break;
        }
    }
    if (!achou) {
        if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(parent()); ed && ed->EditMaster()) {
            m_plano = ed->EditMaster()->ValorInteger();
            if (m_plano > 0)
                m_nome = m_tipo.centroCusto ? TZORV_INT_PREPARACAO_CENTRO_CUSTOMGR::NomePlano(mgr->GetConnection(), m_plano)
                                            : TZORV_INT_PREPARACAO_PLANO_CONTASMGR::NomePlano(mgr->GetConnection(), m_plano);
        }
    }
    mgr->selectConsulta(QString::number(m_plano));
    return mgr;
}

void TfrConsultaPreparacaoDeParaBase::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    SetCampoRetorno(QStringLiteral("BDCODPREP"));
    if (m_tipo.centroCusto)
        grGrid->AddColuna(QStringLiteral("BDCODCENTRO"), QStringLiteral("Código"), 70);
    else
        grGrid->AddColuna(QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("Plano de contas"), 110);
    grGrid->AddColuna(QStringLiteral("BDCODPREP"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDDESCRICAO"), QStringLiteral("Descrição"), 260);
    grGrid->AddColuna(QStringLiteral("BDSISTEMA"), QStringLiteral("Sistema"), 70);
    grGrid->AddColuna(QStringLiteral("BDCODPLAPRISMO"), QStringLiteral("Plano de contas (Prismo)"), 170);
    grGrid->AddColuna(QStringLiteral("BDCAMINHO"), QStringLiteral("Caminho sistema (Prismo)"), 220);
    grGrid->AddColuna(QStringLiteral("BDCODGERADOR"), QStringLiteral("Gerador"), 70);
    grGrid->AddColuna(QStringLiteral("BDARQUIVOGER"), QStringLiteral("Arquivo"), 220);
    setWindowTitle(m_tipo.captionConsulta + u' ' + QString::number(m_plano) + QStringLiteral(" - ") + m_nome);
}

void TfrConsultaPreparacaoDeParaBase::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                       TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (coluna.FieldName.compare(QLatin1String("BDSISTEMA"), Qt::CaseInsensitive) == 0) {
        const QString t = texto.trimmed();
        if (t == QLatin1String("0"))
            texto = QStringLiteral("Prismo");
        else if (t == QLatin1String("1"))
            texto = QStringLiteral("Outros");
    }
}

TfrConsultaPreparacaoDeParaPlanoContas::TfrConsultaPreparacaoDeParaPlanoContas(QWidget *parent)
    : TfrConsultaPreparacaoDeParaBase(TPreparacaoDeParaTipo::PlanoContas(), parent)
{
}

TfrConsultaPreparacaoDeParaCentroCusto::TfrConsultaPreparacaoDeParaCentroCusto(QWidget *parent)
    : TfrConsultaPreparacaoDeParaBase(TPreparacaoDeParaTipo::CentroCusto(), parent)
{
}

// --- registration ----------------------------------------------------------------------

void uPreparacaoDeParaPlanoContas_Initialization()
{
    RegisterClass<TfrPreparacaoDeParaPlanocontas>(QStringLiteral("TfrPreparacaoDeParaPlanocontas"));
}
void uPreparacaoDeParaPlanoContas_Finalization() { UnRegisterClass(QStringLiteral("TfrPreparacaoDeParaPlanocontas")); }

void uConsultaPreparacaoDeParaPlanoContas_Initialization()
{
    RegisterClass<TfrConsultaPreparacaoDeParaPlanoContas>(QStringLiteral("TfrConsultaPreparacaoDeParaPlanoContas"));
}
void uConsultaPreparacaoDeParaPlanoContas_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaPreparacaoDeParaPlanoContas"));
}

void uPreparacaoDeParaCentroCusto_Initialization()
{
    RegisterClass<TfrPreparacaoDeParaCentroCusto>(QStringLiteral("TfrPreparacaoDeParaCentroCusto"));
}
void uPreparacaoDeParaCentroCusto_Finalization() { UnRegisterClass(QStringLiteral("TfrPreparacaoDeParaCentroCusto")); }

void uConsultaPreparacaoDeParaCentroCusto_Initialization()
{
    RegisterClass<TfrConsultaPreparacaoDeParaCentroCusto>(QStringLiteral("TfrConsultaPreparacaoDeParaCentroCusto"));
}
void uConsultaPreparacaoDeParaCentroCusto_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaPreparacaoDeParaCentroCusto"));
}

} // namespace zorv
