#pragma once
// The layout screens of the ";" files that charts and cost-centre plans of
// other systems come in: TfrGeradorPlanoContas ("Gerador do plano de
// contas") and TfrGeradorCentroCusto ("Gerador de centro de custo"). Both
// are TfrGeradorDePara over their own manager (GeradorDeParaMgr.h): a model
// name, the first data line, the trailing lines to discard, a sample file
// previewed in the grid, and the column (A … Z) of each field of the
// layout's field list, chosen from the column titles' menu.
//
// Saving asks for a column for every field but "Apelido" (optional) and
// "Limpar" (the menu's way back); a new layout takes its code from the
// server inside the transaction that stores it. A layout used by a
// preparation cannot be deleted. Saves and deletions are audited in their
// own transaction.

#include "platform/db/TLogEvent.h"
#include "platform/ui/TfrCadastro_Padrao_Planilha_QZM.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QSpinBox;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Diretorio_Padrao_QZM;
class TGeradorDeParaMgr;
class TInconsistencias_QZM;
class Transaction;

// What tells the two layout screens apart.
struct TGeradorDeParaTela {
    QString classe;          // "TfrGeradorPlanoContas"
    QString caption;         // "Gerador do plano de contas"
    QString consulta;        // the search screen's class
    std::function<TGeradorDeParaMgr *(QObject *)> criaMgr;
    std::function<int(Connection &)> novaChave;
};

class TfrGeradorDePara : public TfrCadastro_Padrao_Planilha_QZM {
    Q_OBJECT
public:
    TfrGeradorDePara(const TGeradorDeParaTela &tela, QWidget *parent);
    ~TfrGeradorDePara() override;

    QString NomePermissao() const override { return FTela.classe; }

    // --- handlers (public so that tests can name them) -------------------------
    void fcGeradorValidateOK(TFieldsContainer &container, bool &inconsistente);
    void fcGeradorBeforePost(TFieldsContainer &container, bool &abortar);
    void fcGeradorPodeExcluir(TFieldsContainer &container, bool &recusar);

    TInconsistencias_QZM *Inconsistencias() const { return FInconsistencias; }

    // --- controls ------------------------------------------------------------------
    QLabel *lbCodGerador = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodGerador = nullptr;
    QLabel *lbModelo = nullptr;
    QLineEdit *edModelo = nullptr;
    QLabel *lbLinha_Inicial = nullptr;
    QSpinBox *edLinha_Inicial = nullptr;
    QLabel *lbDescartar_Linhas = nullptr;
    QSpinBox *edDescartar_Linhas = nullptr;
    QLabel *lbArquivo = nullptr;
    TEdit_Diretorio_Padrao_QZM *edArquivo = nullptr;

    TGeradorDeParaMgr *FGeradorDAO = nullptr;
    // The layout's field container (the base's FieldsContainer).
    TFieldsContainer *fcGerador = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    QString CampoDaColuna(int coluna) const override;

private:
    void montaPainelCampos();
    void gravarLog(int tipo);
    // The transaction a new layout's code is reserved in, which the save joins.
    void fechaTransacao(bool gravar);

    TGeradorDeParaTela FTela;
    TInconsistencias_QZM *FInconsistencias = nullptr;
    TLogEvent FLogEvent;
    std::unique_ptr<Transaction> FTransacao;
};

class TfrGeradorPlanoContas : public TfrGeradorDePara {
    Q_OBJECT
public:
    explicit TfrGeradorPlanoContas(QWidget *parent = nullptr);
};

class TfrGeradorCentroCusto : public TfrGeradorDePara {
    Q_OBJECT
public:
    explicit TfrGeradorCentroCusto(QWidget *parent = nullptr);
};

void uGeradorPlanoContas_Initialization();
void uGeradorPlanoContas_Finalization();
void uGeradorCentroCusto_Initialization();
void uGeradorCentroCusto_Finalization();

} // namespace zorv
