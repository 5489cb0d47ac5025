#pragma once
// TfrConfigBloqueioAutomatico ("Configuração de bloqueio automático"): the
// record of one configuration of automatic period locks: its code, the first
// month to lock and the day of each month on which the scheduler locks the
// month before, with the companies chosen by "Seleção de Empresas".
//
// Confirming asks whether the locks should be made as the message explains;
// "Não" writes nothing (configuration, companies and audit record go
// together in one transaction, or not at all). A new configuration opens
// the company selection first when none was chosen, and takes the next code.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"
#include "platform/ui/TfrLista_Selecao_Empresas_QZM.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TZORV_CONFIG_BLOQUEIO_AUTOMGR;
class TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR;

// The companies of a configuration, as the screen keeps them.
using TIntegerList = QList<int>;

// The framework's company selection of a configuration of locks.
class TfrSelecionaEmpresasBloqueio : public TfrLista_Selecao_Empresas_QZM {
    Q_OBJECT
public:
    explicit TfrSelecionaEmpresasBloqueio(QWidget *owner = nullptr);
    // Lists every company; ticks the choice when there is one, else the
    // configuration's stored companies.
    void Carrega(int chave, const std::optional<TIntegerList> &escolha);
};

class TfrConfigBloqueioAutomatico : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConfigBloqueioAutomatico(QWidget *parent = nullptr);
    ~TfrConfigBloqueioAutomatico() override;

    // Handlers (public so that tests can name them).
    void ContainerValidateOK(TFieldsContainer &sender, bool &inconsistente);
    void ContainerBeforePost(TFieldsContainer &sender, bool &abortar);
    void ContainerAfterConfirmation(TFieldsContainer &sender);
    void ContainerAfterLoadFields(TFieldsContainer &sender);
    void ContainerBeforeDelete(TFieldsContainer &sender, bool &recusar);
    void spEmpresaClick();
    void edChaveEnter();
    void edChaveExit(TExitKind como);
    bool GetAlterarStyleFonteLabel() const { return false; }

    // The companies chosen in this editing (none until the user chooses).
    const std::optional<TIntegerList> &EmpresasEscolhidas() const { return FEmpresasLista; }
    bool ConfirmouMensagem() const { return FConfirmouMensagem; }

    QLabel *lbChave = nullptr;
    TEdit_Codigo_Search_ZorvantA *edChave = nullptr;
    QLabel *lbReferencia = nullptr;
    TEdit_Date_Padrao_QZM *edReferencia = nullptr;
    QLabel *lbDia = nullptr;
    QLineEdit *edDia = nullptr;
    QToolButton *spEmpresa = nullptr;

    TZORV_CONFIG_BLOQUEIO_AUTOMGR *FConfiguracaoDAO = nullptr;
    TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR *FEmpresasDAO = nullptr;
    TfrSelecionaEmpresasBloqueio *FSelEmp = nullptr;
    std::optional<TIntegerList> FEmpresasLista;
    bool FConfirmouMensagem = false;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;

private:
    void montaPainelConfiguracao();
    void montaBotoes();
    void gravaRegistroAuditoria(TStateDAO estado);
};

void uConfigBloqueioAutomatico_Initialization();
void uConfigBloqueioAutomatico_Finalization();

} // namespace zorv
