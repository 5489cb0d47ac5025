#pragma once
// TfrRelatorio_Consulta_Padrao_QZM: the framework's generic query report. A
// query screen's print button opens it by class name with [grid, manager,
// fields container or nil]; it prints the rows the query shows (its filters
// applied) in the grid's visible columns, with their titles, relative widths
// and alignment, under the query screen's caption as title. Money columns are
// totalled at the end, after the count of records.
//
// The screen lists the columns (clColunas: untick one to leave it out), the
// orientation (rgOrientacao: "Automática" takes landscape when the columns do
// not fit a portrait page) and the total line (ckTotalRegistros), and then
// previews, prints or exports like any report. Opened without a grid it has
// nothing to print and says so.
//
// It is a framework screen: RegistraRelatoriosFramework
// (FrameworkReports.h) registers it under its class name.

#include "platform/db/Field.h"
#include "platform/report/TfrRelatorio_Padrao_QZM.h"

#include <QPointer>

class QCheckBox;
class QListWidget;

namespace zorv {

class TDAOFactory;
class TDBGrid_Padrao_QZM;
class TFieldsContainer;
class TRadioGroup_Padrao_QZM;

class TfrRelatorio_Consulta_Padrao_QZM : public TfrRelatorio_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelatorio_Consulta_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrRelatorio_Consulta_Padrao_QZM() override;

    // [0] the grid, [1] the manager (its dataset is printed; the grid's when
    // nil), [2] the fields container (kept for screens that need it).
    void SetListaObj(const TListaObj &lista) override;
    void spPreviaImpressaoClick(QObject *sender) override;
    ReportDefinition GetDefinicaoRelatorio() override;
    QString getTituloRelatorio() override;
    QString getNomeEmpresa() override;
    QString fNameFormRel() override { return QStringLiteral("frRelatorio_Consulta_Padrao_QZM"); }

    TDBGrid_Padrao_QZM *GetGrid() const;
    TDAOFactory *GetDAO() const;
    TFieldsContainer *GetFieldsContainer() const;

    QListWidget *clColunas = nullptr;           // per query: never kept per user
    TRadioGroup_Padrao_QZM *rgOrientacao = nullptr;
    QCheckBox *ckTotalRegistros = nullptr;

protected:
    void FormCreate() override;

private:
    struct Coluna {
        QString campo;
        QString titulo;
        int largura = 0;          // pixels on screen
        Qt::Alignment alinhamento;
        QString formato;
        FieldType tipo = FieldType::String;
    };
    std::vector<Coluna> colunas() const;
    ClientDataSet *dados() const;

    QPointer<TDBGrid_Padrao_QZM> FGrid;
    QPointer<TDAOFactory> FDAO;
    QPointer<TFieldsContainer> FFieldsContainer;
    QString FTituloConsulta;
};

} // namespace zorv
