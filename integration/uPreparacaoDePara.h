#pragma once
// The preparation headers of the chart and cost-centre mappings, and their
// query screens. Both pairs share one implementation; what differs (the
// target, the older line's table prefix, captions, lookups, audit) is the
// TPreparacaoDeParaTipo they are built with.
//
// A preparation names its source once, on insert: the older line's table
// ("Sistemas Prismo": TPLA/TPCC + number in a folder) or a file read
// through a layout ("Outros sistemas"); a stored header shows it frozen.
// Saving asks "Deseja realizar a preparação de/para plano de contas?"; Yes
// runs the mapping engine on the header (the first run reads the source,
// later ones reopen the linking screen). The audit record (insert, delete,
// or a run of a stored header) is written in the same transaction as the
// header.

#include "integration/TZORV_INT_PREPARACAO_PLANO_CONTASMGR.h"
#include "platform/db/TLogEvent.h"
#include "platform/migracao/MigracaoTipos.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/LookupKinds.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TIntegracaoDeParaComum;
class TEdit_Diretorio_Padrao_QZM;
class TEdit_String_Padrao;
class TInconsistencias_QZM;

// What sets the chart screens apart from the cost-centre ones.
struct TPreparacaoDeParaTipo {
    bool centroCusto = false;
    QString classe;             // register screen's class name
    QString classeConsulta;     // its query screen's class name
    QString caption;
    QString captionConsulta;
    QString edMestre;           // objectName of the target edit
    QString lbMestre;           // its caption
    TTipoCodigo tipoMestre;
    TTipoCodigo tipoPreparacao;
    QString edPrismo;           // objectName of the older line's number edit
    QString lbPrismo;           // its caption, without ':'
    QString prefixoTabela;      // "TPLA" / "TPCC"
    QString balaoCaminho;
    TTipoCodigo tipoGerador;
    QString tabela;             // the header table (audit)

    static const TPreparacaoDeParaTipo &PlanoContas();
    static const TPreparacaoDeParaTipo &CentroCusto();
};

class TfrPreparacaoDeParaBase : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    TfrPreparacaoDeParaBase(const TPreparacaoDeParaTipo &tipo, QWidget *parent);
    ~TfrPreparacaoDeParaBase() override;

    const TPreparacaoDeParaTipo &Tipo() const { return m_tipo; }

    // Handlers (public so that tests can name them).
    void ckSistemaPrismoClick();
    void ckOutrosSistemasClick();
    void edDescricaoEnter();
    void fcCadastroBeforeLoadFields();
    bool fcCadastroValidateOK();   // true when the header may be saved
    void fcCadastroBeforePost(bool &abortar);
    // The run question and the audit record of the save; called at the end
    // of fcCadastroBeforePost, so that the record goes in with the header.
    void fcCadastroAfterPost();
    void fcCadastroAfterPostClick();
    void fcCadastroBeforeDelete();
    void fcCadastroAfterDelete();
    void edCODGERADORAfterSearch(TDAOFactory *achado);
    // Hands the audit record of the header on screen to the manager (written
    // with the change): action 0 insert, 2 delete, 4 process.
    void GravarLog(int acao);
    static QString getMsgConfirmacaoProcesso();
    // Runs the mapping engine on the header on screen.
    virtual void IniciaIntegracao() = 0;

    QLabel *lbMestre = nullptr;
    TEdit_Codigo_Search_ZorvantA *edMestre = nullptr;   // edCODPLAPADRAO / edCODCENTRO
    QLabel *pnNomMestre = nullptr;
    QLabel *lbCODPREP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPREP = nullptr;
    QLabel *lbDescricao = nullptr;
    TEdit_String_Padrao *edDescricao = nullptr;
    QCheckBox *ckSistemaPrismo = nullptr;
    QCheckBox *ckOutrosSistemas = nullptr;
    QGroupBox *gbSistemasPrismo = nullptr;
    QGroupBox *gbOutrosSistemas = nullptr;
    QLabel *lbPrismo = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPrismo = nullptr;   // edCODPLAPRISMO / edCODCCPRISMO
    QLabel *lbCAMINHO = nullptr;
    TEdit_Diretorio_Padrao_QZM *edCAMINHO = nullptr;
    QLabel *lbCODGERADOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODGERADOR = nullptr;
    QLabel *pnNomGerador = nullptr;
    QLabel *lbArquivo = nullptr;
    TEdit_Diretorio_Padrao_QZM *edArquivo = nullptr;

    TFieldsContainer *fcCadastro = nullptr;   // the screen's FieldsContainer
    TZORV_INT_PREPARACAO_DEPARAMGR *FDAOPreparacao = nullptr;
    // The engine of the last run (owned by the screen).
    QPointer<TIntegracaoDeParaComum> FIntegracao;
    TLogEvent FLogEvent;
    TInconsistencias_QZM *FInconsistencias = nullptr;
    TTipoIntegracaoDePara FTipoIntegracao = tiPrismo;
    int FConfirmacao = 0;      // the answer to the run question (mrYes / mrNo)
    int FCodPreparacao = 0;    // the preparation saved last
    // Tests: false keeps the engine from opening the linking screen.
    bool FAbreVinculo = true;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;

private:
    void montaTela();
    void limpaGrupo(QGroupBox *grupo);
    void ajustaLastEdit();

    TPreparacaoDeParaTipo m_tipo;
};

class TfrPreparacaoDeParaPlanocontas : public TfrPreparacaoDeParaBase {
    Q_OBJECT
public:
    explicit TfrPreparacaoDeParaPlanocontas(QWidget *parent = nullptr);
    void IniciaIntegracao() override;

    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPRISMO = nullptr;
};

class TfrPreparacaoDeParaCentroCusto : public TfrPreparacaoDeParaBase {
    Q_OBJECT
public:
    explicit TfrPreparacaoDeParaCentroCusto(QWidget *parent = nullptr);
    void IniciaIntegracao() override;

    TEdit_Codigo_Search_ZorvantA *edCODCENTRO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCCPRISMO = nullptr;
};

// The preparations of the chart (plan) the opener names: the register
// screen that opened it, or the master edit of the code edit it searches
// for.
class TfrConsultaPreparacaoDeParaBase : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    TfrConsultaPreparacaoDeParaBase(const TPreparacaoDeParaTipo &tipo, QWidget *parent);
    ~TfrConsultaPreparacaoDeParaBase() override;

    QString NomePermissao() const override { return m_tipo.classe; }
    int Plano() const { return m_plano; }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    TPreparacaoDeParaTipo m_tipo;
    int m_plano = 0;
    QString m_nome;
};

class TfrConsultaPreparacaoDeParaPlanoContas : public TfrConsultaPreparacaoDeParaBase {
    Q_OBJECT
public:
    explicit TfrConsultaPreparacaoDeParaPlanoContas(QWidget *parent = nullptr);
};

class TfrConsultaPreparacaoDeParaCentroCusto : public TfrConsultaPreparacaoDeParaBase {
    Q_OBJECT
public:
    explicit TfrConsultaPreparacaoDeParaCentroCusto(QWidget *parent = nullptr);
};

void uPreparacaoDeParaPlanoContas_Initialization();
void uPreparacaoDeParaPlanoContas_Finalization();
void uConsultaPreparacaoDeParaPlanoContas_Initialization();
void uConsultaPreparacaoDeParaPlanoContas_Finalization();
void uPreparacaoDeParaCentroCusto_Initialization();
void uPreparacaoDeParaCentroCusto_Finalization();
void uConsultaPreparacaoDeParaCentroCusto_Initialization();
void uConsultaPreparacaoDeParaCentroCusto_Finalization();

} // namespace zorv
