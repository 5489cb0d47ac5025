/*
 * Builds the empty datasets that carry an entry import from resolution through review to posting.
 * Each public function holds one column list and passes it to a shared helper, which creates the
 * dataset and names it after its group constant. Every dataset belongs to the QObject given as
 * owner, so callers keep a plain pointer and do not delete it. The three are separate tables tied
 * only by values: splits point to their entry by bdCHAVE, and an entry can point to a participant
 * row by its sequence.
 */
#include "platform/importacao/RevisaoLancamentos.h"

#include "platform/db/ClientDataSet.h"

namespace zorv {

namespace {

// Returns the dataset created and without rows. The object name is set to the group's name, so the
// dataset can be told apart by it as well as by pointer.
ClientDataSet *novoDataSetRevisao(QObject *owner, const QString &nome, const std::vector<FieldDef> &campos)
{
    auto *ds = new ClientDataSet(owner);
    ds->setObjectName(nome);
    for (const auto &c : campos)
        ds->AddFieldDef(c);
    // The columns come from the definitions added in the loop, so this call has to follow it.
    ds->CreateDataSet();
    return ds;
}

} // namespace

ClientDataSet *CriaLancamentosRevisao(QObject *owner)
{
    using T = FieldType;
    // Codes are integers beside a separate text column for what the file said, such as bdDEBITO
    // and BDDEBITOARQ, so a null code does not lose the source text. BDCONCD and BDCONCC hold
    // 'TRUE' or 'FALSE', and their width of 5 is exactly the length of 'FALSE'.
    const std::vector<FieldDef> campos = {
        {QStringLiteral("bdCHAVE"), T::Integer, 0, false, false, true},
        {QStringLiteral("bdCODEMP"), T::Integer, 0, false, false, true},
        {QStringLiteral("bdDATA"), T::Date},
        {QStringLiteral("bdDEBITO"), T::Integer},
        {QStringLiteral("bdCODTERCEIROD"), T::Integer},
        {QStringLiteral("bdCREDITO"), T::Integer},
        {QStringLiteral("bdCODTERCEIROC"), T::Integer},
        {QStringLiteral("bdVALOR"), T::Currency},
        {QStringLiteral("bdCODTPHI"), T::Integer},
        {QStringLiteral("bdLOTE"), T::String, 20},
        {QStringLiteral("bdDCTO"), T::String, 60},
        {QStringLiteral("bdCOMPL"), T::String},
        {QStringLiteral("bdTIPOTERD"), T::Integer},
        {QStringLiteral("bdTIPOTERC"), T::Integer},
        {QStringLiteral("bdALTTERD"), T::Integer},
        {QStringLiteral("bdALTTERC"), T::Integer},
        {QStringLiteral("bdALTCODTERCEIROD"), T::Integer},
        {QStringLiteral("bdALTCODTERCEIROC"), T::Integer},
        {QStringLiteral("bdcodplapadrao"), T::Integer},
        {QStringLiteral("bdCODHIST"), T::Integer},
        {QStringLiteral("BDCONTABILIZACAO"), T::Integer},
        {QStringLiteral("BDCONCD"), T::String, 5},
        {QStringLiteral("BDCONCC"), T::String, 5},
        {QStringLiteral("BDNOTAEXP"), T::String},
        {QStringLiteral("BDCODEMPREEACAOD"), T::Integer},
        {QStringLiteral("BDCODUNIIMOBACAOD"), T::Integer},
        {QStringLiteral("BDCODEMPREEACAOC"), T::Integer},
        {QStringLiteral("BDCODUNIIMOBACAOC"), T::Integer},
        {QStringLiteral("BDLINHA"), T::Integer},
        {QStringLiteral("BDDEBITOARQ"), T::String},
        {QStringLiteral("BDCREDITOARQ"), T::String},
        {QStringLiteral("BDTERCEIRODARQ"), T::String},
        {QStringLiteral("BDTERCEIROCARQ"), T::String},
        {QStringLiteral("BDHISTORICOARQ"), T::String},
    };
    return novoDataSetRevisao(owner, C_GRUPO_LANCAMENTOS, campos);
}

ClientDataSet *CriaRateiosRevisao(QObject *owner)
{
    using T = FieldType;
    // One entry may have several rows here, on either side, so bdCHAVE repeats and BDDEBCRE is
    // needed to tell which side a split belongs to.
    const std::vector<FieldDef> campos = {
        {QStringLiteral("bdCHAVE"), T::Integer},
        {QStringLiteral("BDDEBCRE"), T::Integer},
        {QStringLiteral("BDCODCENTRO"), T::Integer},
        {QStringLiteral("BDCODTPCC"), T::Integer},
        {QStringLiteral("BDVALOR"), T::Currency},
        {QStringLiteral("BDPERCENTUAL"), T::Float},
    };
    return novoDataSetRevisao(owner, C_GRUPO_RATEIOS, campos);
}

ClientDataSet *CriaParticipantesRevisao(QObject *owner)
{
    using T = FieldType;
    // Numbers that are really identifiers, such as BDCEPTER, BDNUMTER and BDFONETER, are texts, so
    // leading zeros and punctuation survive. Only BDCODTER, BDCODCID and BDCODPAIS are integer
    // codes.
    const std::vector<FieldDef> campos = {
        {QStringLiteral("BDCODTER"), T::Integer, 0, false, false, true},
        {QStringLiteral("BDAPELIDOTER"), T::String, 60},
        {QStringLiteral("BDNOMETER"), T::String, 150},
        {QStringLiteral("BDCGCTER"), T::String, 18},
        {QStringLiteral("BDLOGRTER"), T::String, 20},
        {QStringLiteral("BDENDTER"), T::String, 150},
        {QStringLiteral("BDNUMTER"), T::String, 10},
        {QStringLiteral("BDCOMPTER"), T::String, 60},
        {QStringLiteral("BDBAITER"), T::String, 60},
        {QStringLiteral("BDCEPTER"), T::String, 10},
        {QStringLiteral("BDCODCID"), T::Integer},
        {QStringLiteral("BDIETER"), T::String, 20},
        {QStringLiteral("BDIMTER"), T::String, 20},
        {QStringLiteral("BDINSCSUFRAMATER"), T::String, 20},
        {QStringLiteral("BDDDDTER"), T::String, 4},
        {QStringLiteral("BDFONETER"), T::String, 20},
        {QStringLiteral("BDDDDFAXTER"), T::String, 4},
        {QStringLiteral("BDFAXTER"), T::String, 20},
        {QStringLiteral("BDDATACADTER"), T::Date},
        {QStringLiteral("BDEMAILTER"), T::String, 100},
        {QStringLiteral("BDCODPAIS"), T::Integer},
    };
    return novoDataSetRevisao(owner, C_GRUPO_PARTICIPANTES, campos);
}

} // namespace zorv
