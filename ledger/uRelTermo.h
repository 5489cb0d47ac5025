#pragma once
// TfrRelTermo ("Termo"): the opening term, the closing term or both of a
// company's bound book (journal, ledger, cash book, Lalur or another book)
// for a bookkeeping period, with the book number, the page range, the
// signing partner and accountant, and the approval stamp of the registry
// office. Opened from the host menu, or by the report generator with a
// generator model chosen (which then cannot be changed).
//
// The enabling rule (setEnabledTermos) follows the company's registry
// office (BDORGAOEMP): the stamp only for "JUNTA" and "OAB", the signature
// without address only for "CARTÓRIO"; a generator model turns off every
// option its own text replaces. The models come from the generator's
// register, and the list stays empty while that register is not installed.

#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"

#include "ledger/RelatoriosDiario.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zorv {

class ClientDataSet;
class TComboBox_Padrao_QZM;
class TEdit_Date_Padrao_QZM;
class TEmpresasMGR;
class TRadioGroup_Padrao_QZM;

class TfrRelTermo : public TfrRelatorio_Padrao_Empresa_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelTermo(QWidget *parent = nullptr);
    ~TfrRelTermo() override;

    void SetListaObj(const TListaObj &lista) override;
    void spPreviaImpressaoClick(QObject *sender) override;
    ReportDefinition GetDefinicaoRelatorio() override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    QString GetNomeArquivoPDF() override;
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;

    void setEnabledTermos(bool prEnabled);
    void edDATFINExit();
    void rgRelatorioClick();
    void cbCODREPChange();
    void spSelecionarClick();
    // Whether the report generator opened the screen.
    bool AbertoPeloGerador() const;
    // The book's title as printed.
    QString TituloRel() const;

    TEdit_Date_Padrao_QZM *edDATINI = nullptr;
    TEdit_Date_Padrao_QZM *edDATFIN = nullptr;
    TRadioGroup_Padrao_QZM *rgRelatorio = nullptr;
    QLineEdit *edRelatorio = nullptr;
    TRadioGroup_Padrao_QZM *terDataRelatorio = nullptr;
    QLineEdit *edPagIni = nullptr;
    QLineEdit *edPagFin = nullptr;
    TEdit_Date_Padrao_QZM *edDtEncerraExeSocial = nullptr;
    QLabel *lbNUMLIV = nullptr;
    QLineEdit *edNUMLIV = nullptr;
    TComboBox_Padrao_QZM *cbTermo = nullptr;
    QComboBox *cbCODREP = nullptr;
    QCheckBox *ckCarimbo = nullptr;
    QCheckBox *ckTitulo = nullptr;
    QCheckBox *ckNaoImprimirEndNaAssinatura = nullptr;
    QCheckBox *ckNaoImprimirEndNosTermos = nullptr;
    QLineEdit *edSocioResponsavelTermos = nullptr;
    QLineEdit *edContadorTermos = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

private:
    void montaPainelTermo();
    QString orgaoEmpresa() const;
    bool FAbertoPeloGerador = false;
    QCheckBox *m_imprimeTermo = nullptr;
    ClientDataSet *m_termos = nullptr;
    DadosTermoLivro m_dados;
};

void uRelTermo_Initialization();
void uRelTermo_Finalization();

} // namespace zorv
