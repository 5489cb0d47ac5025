#pragma once
// TfrComparativoSaldosI155 ("Comparativo de saldos I155"): the closing
// balances of the last delivered ECD must reappear as the opening balances
// of the next one. The user gives the previous, signed file and the current
// one; confirming checks that they belong together (signature, CNPJ,
// continuous periods), reads both into the comparison data set
// (TCOMPARATIVOSALDOSI155DBMGR), which keeps its rows in the work table
// under the data set's own session key, and opens the result grid
// TfrConsultaComparativoSaldosI155 as a child of this screen.
//
// Parameters, read only when the opener is the ECD export screen
// ("frExportacaoSpedZorv"): [0] the folder of the new file, [1] the end of
// the period as dd/mm/yyyy and [2] the company code, as texts. The current
// file is then the one that export writes, and cannot be changed. Any other
// opener (the ECD checklist, the menu) leaves both files to the user.
//
// The work table's rows of this screen's session go when it is destroyed.

#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QDate>

class QLabel;

namespace zorv {

class TEdit_Diretorio_Padrao_QZM;
class TSQLMGR;

class TfrComparativoSaldosI155 : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrComparativoSaldosI155(QWidget *parent = nullptr);
    ~TfrComparativoSaldosI155() override;

    void SetListaObj(const TListaObj &lista) override;

    // The comparison of the last run, and the key of its rows in the work table.
    const TComparativoI155Dados &DataSetComparativo() const { return FDataSetComparativo; }
    QString Sessao() const { return FDataSetComparativo.Sessao(); }
    Connection &Conexao() const;

    QLabel *lbARQUIVOANTERIOR = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVOANTERIOR = nullptr;
    QLabel *imgInfoARQUIVOANTERIOR = nullptr;
    QLabel *lbARQUIVOATUAL = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVOATUAL = nullptr;

    // The files and what their 0000 records say, as the last run read them.
    QString FArquivoAnterior, FArquivoAtual;
    QDate FDataIniAnterior, FDataFimAnterior, FDataIniAtual, FDataFimAtual;
    QString FCnpjAnterior, FCnpjAtual;
    // The folder the export screen gave.
    QString FArquivoI155;

protected:
    void CreateDAO() override;
    bool GetInconsistencia() override;
    void InicioProcesso() override;

private:
    void montaPainelArquivos();
    void lerCabecalhos();
    bool importar(const QString &arquivo, bool anterior);

    TSQLMGR *FDAO = nullptr;
    TComparativoI155Dados FDataSetComparativo;
};

void uComparativoSaldosI155_Initialization();
void uComparativoSaldosI155_Finalization();

} // namespace zorv
